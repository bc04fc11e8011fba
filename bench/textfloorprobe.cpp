// SPDX-License-Identifier: MIT
// A second, informative floor: the empty window plus one word of text in the program's font,
// so that what any window with text pays (fontconfig, font loading, glyphs) shows apart from
// what the program itself adds.
#include "quitafterfirstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(561, 336);
    QFont font(QStringLiteral("Times New Roman"), 12);
    font.setStyleStrategy(QFont::PreferNoShaping);
    window.setFont(font);
    const QLabel word(QStringLiteral("Въведи"), &window);
    QuitAfterFirstPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return QApplication::exec();
}
