// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>

// A Windows .ico holding one 8-bit indexed image with its 1-bit transparency mask: the classic
// 256-colour icon format. The image's colour 0 is the transparent one.
QByteArray encodeIco256(const QImage &indexed);
