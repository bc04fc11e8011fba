// SPDX-License-Identifier: MIT
// Starts as the program does, with the real window, and ends after its first paint.
#include "applicationsetup.h"
#include "iveltrano.h"
#include "quitafterfirstpaint.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    IVeltrano window;
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
