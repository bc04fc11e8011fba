// SPDX-License-Identifier: MIT
// Every text of one or two characters that the count box can hold, over an alphabet far wider
// than anyone types, must give the prompt or the listing the text asks for, and nothing else.
#include "binarysumlisting.h"
#include "listingrules.h"
#include "u16view.h"

#include <QTest>

namespace {

QList<QChar> sweepAlphabet()
{
    QList<QChar> alphabet;
    const auto addRange = [&alphabet](char16_t first, char16_t last) {
        for (char16_t c = first; c <= last; ++c)
            alphabet.append(QChar(c));
    };
    addRange(0x20, 0x7E); // ASCII printable, blank included
    alphabet << QChar(u'\0') << QChar(u'\t') << QChar(u'\n') << QChar(u'\r') << QChar(u'\v');
    addRange(0x0410, 0x044F); // Cyrillic А..я
    alphabet << QChar(u'Ё') << QChar(u'ё');
    addRange(0x0660, 0x0669); // Arabic-Indic digits
    addRange(0x06F0, 0x06F9); // Extended Arabic-Indic digits
    addRange(0x0966, 0x096F); // Devanagari digits
    addRange(0xFF10, 0xFF19); // full-width digits
    alphabet << QChar(u'\u00B9') << QChar(u'\u00B2') << QChar(u'\u00B3'); // superscripts
    alphabet << QChar(u'\u2212') << QChar(u'\uFF0B') << QChar(u'\uFF0D') // other signs
             << QChar(u'\uFE62') << QChar(u'\u00B1');
    alphabet << QChar(u'\uFF0E') << QChar(u'\u066B') << QChar(u'\u00B7'); // other points
    addRange(0x0300, 0x0308); // combining marks
    alphabet << QChar(u'\u200E') << QChar(u'\u200F'); // bidi marks
    addRange(0x202A, 0x202E); // bidi embeddings and overrides
    addRange(0x2066, 0x2069); // bidi isolates
    alphabet << QChar(u'\u00A0') << QChar(u'\u2007') << QChar(u'\u3000') // other spaces
             << QChar(u'\u200B') << QChar(u'\uFEFF') << QChar(u'\u2028') << QChar(u'\u2029');
    alphabet << QChar(char16_t(0xD800)) << QChar(char16_t(0xDBFF)) // lone surrogate halves
             << QChar(char16_t(0xDC00)) << QChar(char16_t(0xDFFF));
    alphabet << QChar(u'\uFFFD') << QChar(u'\uFFFF');
    return alphabet;
}

QString describe(const QString &text)
{
    QStringList codes;
    for (const QChar c : text)
        codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return codes.join(u' ');
}

} // namespace

class TestInputSweep : public QObject
{
    Q_OBJECT

private slots:
    void everyShortText();
};

void TestInputSweep::everyShortText()
{
    const QList<QChar> alphabet = sweepAlphabet();
    QVERIFY2(alphabet.size() >= 200, qPrintable(QString::number(alphabet.size())));

    QList<QString> texts {QString()};
    for (const QChar first : alphabet) {
        texts.append(QString(first));
        for (const QChar second : alphabet)
            texts.append(QString(first) + second);
    }

    int listings = 0;
    for (const QString &text : std::as_const(texts)) {
        const QString answer = QString::fromStdU16String(listing::binarySumListing(u16view(text)));
        QString why;
        const int shown = listingrules::cellsShown(answer, &why);
        QVERIFY2(shown >= 0, qPrintable(describe(text) + QStringLiteral(": ") + why));
        const int asked = listingrules::cellsAskedBy(text);
        if (shown != asked) {
            QFAIL(qPrintable(QStringLiteral("%1 asks for %2 cells, got %3")
                                 .arg(describe(text))
                                 .arg(asked)
                                 .arg(shown)));
        }
        listings += shown > 0 ? 1 : 0;
    }
    qInfo("%lld texts swept over %lld characters, %d of them listings",
        static_cast<long long>(texts.size()), static_cast<long long>(alphabet.size()), listings);
}

QTEST_GUILESS_MAIN(TestInputSweep)
#include "tst_inputsweep.moc"
