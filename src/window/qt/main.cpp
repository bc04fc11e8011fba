// SPDX-License-Identifier: MIT
#include "applicationsetup.h"
#include "iveltrano.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    IVeltrano window;
    window.show();
    return QApplication::exec();
}
