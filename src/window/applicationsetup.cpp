// SPDX-License-Identifier: MIT
#include "applicationsetup.h"

#include "pictures.h"

#include <QApplication>

// Stores the name, version and default window icon application-wide through static setters, so it
// takes no application object.
void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral(CHESS_APPLICATION_NAME));
    QApplication::setApplicationVersion(QStringLiteral(CHESS_VERSION_STRING));
    QApplication::setWindowIcon(hamburgerIcon());
}
