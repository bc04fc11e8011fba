// SPDX-License-Identifier: MIT
#include "applicationsetup.h"

#include "pictures.h"

#include <QApplication>

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral(CHESS_APPLICATION_NAME));
    QApplication::setApplicationVersion(QStringLiteral(CHESS_VERSION_STRING));
    // Ties the running window to its launcher and icon on the desktop.
    QApplication::setDesktopFileName(QStringLiteral(CHESS_APPLICATION_ID));
    QApplication::setWindowIcon(hamburgerIcon());
}
