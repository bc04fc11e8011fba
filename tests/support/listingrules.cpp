// SPDX-License-Identifier: MIT
#include "listingrules.h"

#include <QStringList>

namespace listingrules {

namespace {

constexpr int kMostCells = 99;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int fail(QString *whyMalformed, const QString &why)
{
    if (whyMalformed)
        *whyMalformed = why;
    return -1;
}

} // namespace

int cellsShown(QStringView answer, QString *whyMalformed)
{
    if (answer == u"До коя клетка!")
        return 0;

    const QList<QStringView> lines = answer.split(u"\r\n");
    const auto cells = static_cast<int>(lines.size() - 1);
    if (cells < 1 || cells > kMostCells)
        return fail(whyMalformed, QStringLiteral("%1 cell lines").arg(cells));

    for (int cell = 1; cell <= cells; ++cell) {
        const QString line = QStringLiteral("позиция %1 = 1").arg(cell) + QString(cell - 1, u'0');
        if (lines.at(cell - 1) != line)
            return fail(whyMalformed, QStringLiteral("line %1 is wrong").arg(cell));
    }
    if (lines.last() != QStringLiteral("Сума в двоичен вид: ") + QString(cells, u'1'))
        return fail(whyMalformed, QStringLiteral("the sum line is wrong"));
    return cells;
}

int cellsAskedBy(QStringView countText)
{
    QString kept;
    for (const QChar c : countText) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            kept += c;
    }
    if (kept.isEmpty())
        return 0;
    if (kept.front() == u'+')
        return kept.size() == 2 && isAsciiDigit(kept[1]) ? kept[1].digitValue() : 0;
    if (!isAsciiDigit(kept.front()))
        return 0; // a letter, "-", "." or "&" first: no count of one or more
    const int first = kept.front().digitValue();
    if (kept.size() == 2 && isAsciiDigit(kept[1]))
        return first * 10 + kept[1].digitValue();
    return first;
}

} // namespace listingrules
