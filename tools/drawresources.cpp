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
    if (!out.mkpath(QStringLiteral("icons/scalable"))) {
        err << "could not make " << out.filePath(QStringLiteral("icons")) << '\n';
        return 1;
    }

    const QImage icon = hamburger::indexedIcon();
    bool ok = drawChessDiagram(1).save(out.filePath(QStringLiteral("chess-diagram.jpg")), "JPG", 92)
        && drawChessDiagram(2).save(out.filePath(QStringLiteral("chess-diagram@2x.jpg")), "JPG", 92)
        && icon.save(out.filePath(QStringLiteral("hamburger.png")), "PNG")
        && writeFile(out.filePath(QStringLiteral("hamburger.ico")), encodeIco256(icon))
        && writeFile(
            out.filePath(QStringLiteral("icons/scalable/hamburger.svg")), hamburger::svg());
    // The desktop's icon theme takes these beside the program's own 32-pixel hamburger.png.
    for (const int size : {16, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("icons/%1x%1").arg(size);
        ok = ok && out.mkpath(folder)
            && hamburger::icon(size).save(
                out.filePath(folder + QStringLiteral("/hamburger.png")), "PNG");
    }
    if (!ok) {
        err << "could not write the pictures into " << out.absolutePath() << '\n';
        return 1;
    }
    return 0;
}
