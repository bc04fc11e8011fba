// SPDX-License-Identifier: MIT
#pragma once

// The window is designed in twips (1/1440 inch). At 96 dots per inch 15 of them make one pixel;
// each face converts them once, at the density its screen really has.
namespace twips {

inline constexpr int kPerInch = 1440;
inline constexpr int kStandardDpi = 96;
inline constexpr int kPerPixel = kPerInch / kStandardDpi;

struct Size
{
    int width;
    int height;
};

struct Rect
{
    int left;
    int top;
    int width;
    int height;
};

// Pixels at a density, rounded to the nearest; at the standard density, the logical pixels of
// faces whose toolkit scales them for denser screens itself. The same function at compile time
// and at run time.
constexpr int toPixels(int twips, int dpi = kStandardDpi)
{
    return (twips * dpi + kPerInch / 2) / kPerInch;
}

constexpr Size toPixels(Size size, int dpi = kStandardDpi)
{
    return {toPixels(size.width, dpi), toPixels(size.height, dpi)};
}

constexpr Rect toPixels(Rect rect, int dpi = kStandardDpi)
{
    return {toPixels(rect.left, dpi), toPixels(rect.top, dpi), toPixels(rect.width, dpi),
        toPixels(rect.height, dpi)};
}

// Whether a value falls on whole pixels at the standard density, where toPixels then loses
// nothing: the design asserts it of every value it gives.
constexpr bool onWholePixels(int twips)
{
    return twips % kPerPixel == 0;
}

constexpr bool onWholePixels(Size size)
{
    return onWholePixels(size.width) && onWholePixels(size.height);
}

constexpr bool onWholePixels(Rect rect)
{
    return onWholePixels(rect.left) && onWholePixels(rect.top) && onWholePixels(rect.width)
        && onWholePixels(rect.height);
}

} // namespace twips
