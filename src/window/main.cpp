// SPDX-License-Identifier: MIT
#include "iveltrano.h"
#include "iveltranodesign.h"

#include <QApplication>
#include <QIcon>

// Sets the application's name, version and icon, shows one window and returns the event loop's
// exit code.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(CHESS_APPLICATION_NAME));
    QApplication::setApplicationVersion(QStringLiteral(CHESS_VERSION_STRING));
    QApplication::setWindowIcon(QIcon(iveltrano_design::kIconResource.toString()));

    // Declared after app so that it is destroyed first, as Qt widgets require.
    IVeltrano window;
    window.show();
    return QApplication::exec();
}
