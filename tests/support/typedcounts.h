// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QTest>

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
