// SPDX-License-Identifier: MIT
// From a click of Command1(0) to the new text set and the output box repainted, in the real
// window. Beside it, as the reference only, the listing written the literal way: every piece
// read out of the box, appended and written back.
#include "applicationsetup.h"
#include "cellcount.h"
#include "iveltrano.h"
#include "u16view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMicroseconds(int runs, const std::function<void()> &once)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(runs));
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        timer.start();
        once();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The listing as the original procedure wrote it, piece by piece through the box.
void literalListBinarySum(QPlainTextEdit *box, const QString &countText)
{
    const auto append
        = [box](const QString &piece) { box->setPlainText(box->toPlainText() + piece); };
    const double count = listing::readCellCount(u16view(countText));
    if (count < 1) {
        box->setPlainText(QStringLiteral("До коя клетка!"));
        return;
    }
    box->setPlainText(QString());
    for (int cell = 1; cell <= count; ++cell) {
        append(QStringLiteral("позиция %1 = 1").arg(cell));
        for (int zero = 2; zero <= cell; ++zero)
            append(QStringLiteral("0"));
        append(QStringLiteral("\r\n"));
    }
    append(QStringLiteral("Сума в двоичен вид: "));
    for (int cell = 1; cell <= count; ++cell)
        append(QStringLiteral("1"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication();
    // For profilers: the literal reference takes seconds a run under valgrind.
    const bool programOnly = QApplication::arguments().contains(QStringLiteral("--program-only"));
    IVeltrano window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    auto *countBox = window.findChild<QLineEdit *>(QStringLiteral("Text2"));
    auto *button = window.findChild<QPushButton *>(QStringLiteral("Command1(0)"));
    auto *output = window.findChild<QPlainTextEdit *>(QStringLiteral("Text1(0)"));
    if (!countBox || !button || !output)
        return 1;

    struct Case
    {
        const char *name;
        QString text;
        int literalRuns;
    };
    const Case cases[] = {
        {"N = 99", QStringLiteral("99"), 5},
        {"N = 64", QStringLiteral("64"), 9},
        {"prompt", QString(), 201},
    };

    std::printf("%-8s %14s %14s %10s\n", "click", "program (us)", "literal (us)", "ratio");
    for (const Case &c : cases) {
        countBox->setText(c.text);
        const auto click = [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            output->viewport()->repaint();
        };
        const auto literal = [&] {
            literalListBinarySum(output, c.text);
            output->viewport()->repaint();
        };
        medianMicroseconds(20, click); // warm-up
        const double program = medianMicroseconds(501, click);
        const double reference = programOnly ? 0.0 : medianMicroseconds(c.literalRuns, literal);
        std::printf("%-8s %14.1f %14.1f %9.0fx\n", c.name, program, reference, reference / program);
    }
    return 0;
}
