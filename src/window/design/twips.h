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

namespace detail {
// Not constexpr: reaching a call to it while a constant is evaluated fails to compile, and
// names the fault in the compiler's message. A throw would say so too, but a face may be built
// without exceptions.
inline void twipsValueIsNotAWholeNumberOfPixels() { }
} // namespace detail

// Pixels at 96 dots per inch, for faces whose toolkit scales logical pixels itself.
consteval int toPixels(int twips)
{
    // A design value that falls between pixels would be silently rounded: refuse to compile.
    if (twips % kPerPixel != 0)
        detail::twipsValueIsNotAWholeNumberOfPixels();
    return twips / kPerPixel;
}

consteval Size toPixels(Size size)
{
    return {toPixels(size.width), toPixels(size.height)};
}

consteval Rect toPixels(Rect rect)
{
    return {toPixels(rect.left), toPixels(rect.top), toPixels(rect.width), toPixels(rect.height)};
}

// Device pixels at any density, rounded to the nearest, for faces that lay out in them.
constexpr int toDevicePixels(int twips, int dpi)
{
    return (twips * dpi + kPerInch / 2) / kPerInch;
}

constexpr Size toDevicePixels(Size size, int dpi)
{
    return {toDevicePixels(size.width, dpi), toDevicePixels(size.height, dpi)};
}

constexpr Rect toDevicePixels(Rect rect, int dpi)
{
    return {toDevicePixels(rect.left, dpi), toDevicePixels(rect.top, dpi),
        toDevicePixels(rect.width, dpi), toDevicePixels(rect.height, dpi)};
}

} // namespace twips
