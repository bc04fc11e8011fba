// SPDX-License-Identifier: MIT
#include "applicationsetup.h"
#include "iveltrano.h"
#include "latescreens.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    IVeltrano window;
    window.show();
    followScreensAnnouncedLate(*window.windowHandle());
    return QApplication::exec();
}
