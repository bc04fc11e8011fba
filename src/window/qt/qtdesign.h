// SPDX-License-Identifier: MIT
#pragma once

#include "iveltranodesign.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

// The design's values in Qt's types. Qt scales logical pixels for denser screens itself, so
// twips become pixels at 96 dots per inch.
namespace qtdesign {

// The design keeps every size and place on whole pixels at 96 dpi.
constexpr QSize toQSize(twips::Size size)
{
    const twips::Size pixels = twips::toPixels(size);
    return {pixels.width, pixels.height};
}

constexpr QRect toQRect(twips::Rect rect)
{
    const twips::Rect pixels = twips::toPixels(rect);
    return {pixels.left, pixels.top, pixels.width, pixels.height};
}

inline QColor toColor(iveltrano_design::Rgb rgb)
{
    return {rgb.red, rgb.green, rgb.blue};
}

inline QString toString(std::u16string_view text)
{
    return QStringView(text).toString();
}

// The pictures are compiled in under their file names.
inline QString resourcePath(std::u16string_view fileName)
{
    return QStringLiteral(":/") + toString(fileName);
}

} // namespace qtdesign
