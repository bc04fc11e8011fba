// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QSize>

// The window is designed in twips (1/1440 inch); at 96 dpi 15 of them make one logical pixel,
// and Qt scales logical pixels for denser screens itself.
namespace twips {

inline constexpr int kPerPixel = 15;

consteval int toPixels(int twips)
{
    // A design value that falls between pixels would be silently rounded: refuse to compile.
    if (twips % kPerPixel != 0)
        throw "twips value is not a whole number of pixels";
    return twips / kPerPixel;
}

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

consteval QSize toPixels(Size size)
{
    return {toPixels(size.width), toPixels(size.height)};
}

consteval QRect toPixels(Rect rect)
{
    return {toPixels(rect.left), toPixels(rect.top), toPixels(rect.width), toPixels(rect.height)};
}

} // namespace twips
