// SPDX-License-Identifier: MIT
// Draws the program's chess diagram and icon into the folder given as the only argument.
#include "chessdiagram.h"
#include "hamburgericon.h"
#include "icofile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication app(argc, argv);

    QTextStream err(stderr);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        err << "usage: draw-resources OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(args.at(1));

    const QImage icon = drawHamburgerIcon();
    const bool ok
        = drawChessDiagram().save(out.filePath(QStringLiteral("chess-diagram.jpg")), "JPG", 92)
        && icon.save(out.filePath(QStringLiteral("hamburger.png")), "PNG")
        && writeFile(out.filePath(QStringLiteral("hamburger.ico")), encodeIco256(icon));
    if (!ok) {
        err << "could not write the pictures into " << out.absolutePath() << '\n';
        return 1;
    }
    return 0;
}
