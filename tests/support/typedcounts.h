// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QTest>
#include <algorithm>

// What a person types into Text2 and then reads in Text1(0), one table for every face of the
// window (tests/cases/typed-counts.json; the browser's tests read it too). The texts carry
// "\n" line ends, as the boxes and the clipboard give them back.
struct TypedCount
{
    QString name;
    QString typed;
    QString expected;
};

// The table, or an empty list (and why) when the file can't be read.
QList<TypedCount> typedCounts(QString *whyEmpty = nullptr);

// What the table says a person reads after typing `typed`; empty if it has no such case.
inline QString shownAfterTyping(const QList<TypedCount> &cases, const QString &typed)
{
    const auto found = std::find_if(
        cases.cbegin(), cases.cend(), [&typed](const TypedCount &c) { return c.typed == typed; });
    return found == cases.cend() ? QString() : found->expected;
}

inline QString shownAfterTyping(const QString &typed)
{
    return shownAfterTyping(typedCounts(), typed);
}

// The table as a test's data, in the columns "typed" and "shown".
inline void addTypedCountRows()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QString why;
    const QList<TypedCount> cases = typedCounts(&why);
    QVERIFY2(!cases.isEmpty(), qPrintable(why));
    for (const TypedCount &c : cases)
        QTest::newRow(qPrintable(c.name)) << c.typed << c.expected;
}
