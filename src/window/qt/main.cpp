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
    followScreensAnnouncedLate(window);
    window.show();
    return QApplication::exec();
}
