// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures compiled into the program.
QIcon hamburgerIcon();
QPixmap chessDiagram();
