// SPDX-License-Identifier: MIT
// Draws the program's chess diagram and icon into the folder given as the only argument, under
// the file names of resources/pictures.txt and at the diagram's size in the design.
#include "chessdiagram.h"
#include "hamburgericon.h"
#include "picturefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

class Folder
{
public:
    explicit Folder(const QString &path)
        : root(path)
    { }

    bool save(const QImage &image, std::u16string_view file, const char *format, int quality = -1)
    {
        const QString path = pathOf(file);
        return !path.isEmpty() && image.save(path, format, quality);
    }

    bool write(const QByteArray &bytes, std::u16string_view file)
    {
        QFile out(pathOf(file));
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }

    QString absolutePath() const { return root.absolutePath(); }

private:
    // The file's path, its folder made; empty if the folder cannot be made.
    QString pathOf(std::u16string_view file) const
    {
        const QString path = root.filePath(QStringView(file).toString());
        return QFileInfo(path).dir().mkpath(QStringLiteral(".")) ? path : QString();
    }

    QDir root;
};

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
    Folder out(args.at(1));

    bool ok = out.save(hamburger::indexedIcon(), picture_files::kIcon, "PNG")
        && out.write(hamburger::svg(), picture_files::kIconSvg);
    for (const picture_files::DiagramRendition &rendition : picture_files::kDiagramRenditions)
        ok = ok && out.save(drawChessDiagram(rendition.scale), rendition.file, "JPG", 92);
    // The desktop's icon theme takes these beside the program's own 32-pixel icon.
    for (const picture_files::IconRendition &rendition : picture_files::kIconRenditions)
        ok = ok && out.save(hamburger::icon(rendition.size), rendition.file, "PNG");
    if (!ok) {
        err << "could not write the pictures into " << out.absolutePath() << '\n';
        return 1;
    }
    return 0;
}
