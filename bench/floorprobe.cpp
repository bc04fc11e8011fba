// SPDX-License-Identifier: MIT
// The floor Qt itself sets: an empty window of the program's size, shown and ended after its
// first paint, exactly as the start-up probe does with the real one.
#include "quitafterfirstpaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(561, 336);
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
