// SPDX-License-Identifier: MIT
#include "diagramcheck.h"

#include "picturefiles.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace {

// Pixels by which place and size may each be off, either way and on each axis: nine sizes at nine
// places, 81 comparisons at most.
constexpr int kSlack = 1;

int scaled(int pixels, qreal scale)
{
    // Halves round up: 3 pixels at a scale of 1.5 are 4.5, which becomes 5.
    return static_cast<int>(std::floor(pixels * scale + 0.5));
}

// The reference laid at this point must lie wholly inside the shot, as pixel() needs valid
// coordinates; diagramDifference() checks that before it calls.
DiagramDifference compareAt(const QImage &shot, QPoint at, const QImage &reference, int tolerance)
{
    qsizetype within = 0;
    qint64 levels = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb shown = shot.pixel(at + QPoint(x, y));
            const QRgb drawn = reference.pixel(x, y);
            const int red = qAbs(qRed(shown) - qRed(drawn));
            const int green = qAbs(qGreen(shown) - qGreen(drawn));
            const int blue = qAbs(qBlue(shown) - qBlue(drawn));
            levels += red + green + blue;
            // A pixel counts only if all three channels are within tolerance, while the levels add
            // up over the channels, hence the division by three times the pixels below.
            within += red <= tolerance && green <= tolerance && blue <= tolerance ? 1 : 0;
        }
    }
    const auto pixels = static_cast<double>(reference.width()) * reference.height();
    return {static_cast<double>(within) / pixels, static_cast<double>(levels) / (3 * pixels),
        QRect(at, reference.size())};
}

} // namespace

QString diagramFile(const QString &role)
{
    const auto *found = std::find_if(
        picture_files::kAll.begin(), picture_files::kAll.end(), [&role](const auto &picture) {
            return QLatin1StringView(picture.role.data(), qsizetype(picture.role.size())) == role;
        });
    if (found == picture_files::kAll.end())
        return {};
    return QStringLiteral(CHESS_RESOURCES_DIR "/") + QStringView(found->file).toString();
}

QRect diagramInsideAt(const ExpectedWindow &facts, qreal scale)
{
    const QRect frame = facts.control(QStringLiteral("Picture1")).place;
    // The border is measured at the left edge, rounded by itself and taken off all four sides. A
    // frame at x 304 with a 2-pixel border, at scale 1.5, starts at 456 and its inside at 459.
    const int edge = scaled(facts.diagram.x() - frame.x(), scale);
    return QRect(scaled(frame.x(), scale), scaled(frame.y(), scale), scaled(frame.width(), scale),
        scaled(frame.height(), scale))
        .adjusted(edge, edge, -edge, -edge);
}

DiagramDifference diagramDifference(
    const QImage &shot, QRect inside, const QImage &rendition, int tolerance)
{
    // Converted once, before the loops, so that each scaled copy starts from the same 32-bit
    // pixels.
    const QImage source = rendition.convertToFormat(QImage::Format_RGB32);
    DiagramDifference best;
    for (int grow = -kSlack; grow <= kSlack; ++grow) {
        for (int growHeight = -kSlack; growHeight <= kSlack; ++growHeight) {
            // Each size is scaled afresh from the source, not from the previous copy, so that
            // smoothing does not pile up.
            const QSize size = inside.size() + QSize(grow, growHeight);
            const QImage reference
                = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (int dy = -kSlack; dy <= kSlack; ++dy) {
                for (int dx = -kSlack; dx <= kSlack; ++dx) {
                    const QPoint at = inside.topLeft() + QPoint(dx, dy);
                    // Places that reach past the shot are skipped. If none fits, the result keeps
                    // its null comparedAt.
                    if (!shot.rect().contains(QRect(at, size)))
                        continue;
                    const DiagramDifference here = compareAt(shot, at, reference, tolerance);
                    // The lowest mean decides, not the share within tolerance. The null check lets
                    // the first candidate in whatever the initial mean is, and a tie keeps the
                    // earlier one.
                    if (here.meanLevels < best.meanLevels || best.comparedAt.isNull())
                        best = here;
                }
            }
        }
    }
    return best;
}

QString describe(const DiagramDifference &difference)
{
    // The share is a fraction from 0 to 1, so 0.9987 is printed as 99.87.
    return QStringLiteral("%1 % of the frame within tolerance, %2 levels apart on average, at "
                          "%3x%4+%5+%6")
        .arg(100 * difference.shareWithinTolerance, 0, 'f', 2)
        .arg(difference.meanLevels, 0, 'f', 2)
        .arg(difference.comparedAt.width())
        .arg(difference.comparedAt.height())
        .arg(difference.comparedAt.x())
        .arg(difference.comparedAt.y());
}

// Repeated calls step down from "diagram3x" to "diagram2x" to "diagram", then give an empty
// string, as does an unknown role, so a loop over them ends.
QString sparserRole(const QString &role)
{
    if (role == QStringLiteral("diagram3x"))
        return QStringLiteral("diagram2x");
    if (role == QStringLiteral("diagram2x"))
        return QStringLiteral("diagram");
    return {};
}
