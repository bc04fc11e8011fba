// SPDX-License-Identifier: MIT
// The benchmark harness: start-up of the program against Qt's floor on one virtual X display,
// their peak memory, the size of the stripped program, then the click benchmark on the same
// display. Prints a table; it checks nothing.
#include "xsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int kWarmUpRuns = 3;
constexpr int kTimedRuns = 25;
constexpr int kGnomeRuns = 15;
constexpr int kMemoryRuns = 5;

struct Target
{
    QString path;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Every run goes through env(1), so that no desktop set in the caller's environment leaks in.
QStringList withDesktop(const QString &desktop, const QStringList &command)
{
    QStringList arguments {QStringLiteral("-u"), QStringLiteral("XDG_CURRENT_DESKTOP")};
    if (!desktop.isEmpty())
        arguments << QStringLiteral("XDG_CURRENT_DESKTOP=") + desktop;
    return arguments + command;
}

std::optional<double> startMilliseconds(
    const XSession &session, const Target &target, const QString &desktop = {})
{
    QElapsedTimer timer;
    timer.start();
    const auto done = session.run(QStringLiteral("env"), withDesktop(desktop, {target.path}));
    if (!done)
        return std::nullopt;
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

std::optional<double> peakKilobytes(const XSession &session, const Target &target)
{
    const auto out = session.run(QStringLiteral("env"),
        withDesktop({},
            {QStringLiteral("/usr/bin/time"), QStringLiteral("-o"), QStringLiteral("/dev/stdout"),
                QStringLiteral("-f"), QStringLiteral("peak-rss-kb %M"), target.path}));
    if (!out)
        return std::nullopt;
    const qsizetype at = out->lastIndexOf("peak-rss-kb ");
    if (at < 0)
        return std::nullopt;
    return out->mid(at + 12).trimmed().toDouble();
}

std::optional<qint64> strippedBytes(const QString &program)
{
    const QTemporaryDir dir;
    const QString stripped = dir.filePath(QStringLiteral("stripped"));
    XSession none;
    if (!none.run(QStringLiteral("strip"), {QStringLiteral("-o"), stripped, program}))
        return std::nullopt;
    return QFileInfo(stripped).size();
}

int failed(const char *what)
{
    std::fprintf(stderr, "benchmark failed: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    const Target program {QStringLiteral(CHESS_STARTUP_PROBE)};
    const Target floor {QStringLiteral(CHESS_FLOOR_PROBE)};
    const Target textFloor {QStringLiteral(CHESS_TEXT_FLOOR_PROBE)};
    const std::vector<const Target *> targets {&program, &floor, &textFloor};

    XSession session;
    if (const QString error = session.start(); !error.isEmpty())
        return failed(qPrintable(error));

    const auto startsAndEnds = [&session](const Target *target) {
        return startMilliseconds(session, *target).has_value();
    };
    for (int run = 0; run < kWarmUpRuns; ++run) {
        if (!std::all_of(targets.begin(), targets.end(), startsAndEnds))
            return failed("a probe did not start and end");
    }

    // Run by run the order rotates, so that drift on the machine falls on every probe alike.
    std::map<const Target *, std::vector<double>> times;
    for (int run = 0; run < kTimedRuns; ++run) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const Target *target = targets[(i + static_cast<std::size_t>(run)) % targets.size()];
            const auto ms = startMilliseconds(session, *target);
            if (!ms)
                return failed("a probe did not start and end");
            times[target].push_back(*ms);
        }
    }

    const QString gnome = QStringLiteral("GNOME");
    std::map<const Target *, std::vector<double>> gnomeTimes;
    for (int run = 0; run < kGnomeRuns; ++run) {
        for (const Target *target : {&program, &floor}) {
            const auto ms = startMilliseconds(session, *target, gnome);
            if (!ms)
                return failed("a probe did not start and end under GNOME's settings");
            gnomeTimes[target].push_back(*ms);
        }
    }

    std::map<const Target *, std::vector<double>> memory;
    for (int run = 0; run < kMemoryRuns; ++run) {
        for (const Target *target : targets) {
            const auto kb = peakKilobytes(session, *target);
            if (!kb)
                return failed("no peak memory from /usr/bin/time");
            memory[target].push_back(*kb);
        }
    }

    const auto size = strippedBytes(QStringLiteral(CHESS_PROGRAM));
    if (!size)
        return failed("could not strip the program");

    const double floorMs = median(times[&floor]);
    const double programMs = median(times[&program]);
    const double textFloorMs = median(times[&textFloor]);
    const double floorKb = median(memory[&floor]);
    const double programKb = median(memory[&program]);
    const double textFloorKb = median(memory[&textFloor]);

    std::printf(
        "%-36s %9s %9s %11s %8s %11s\n", "", "program", "floor", "text floor", "ratio", "target");
    std::printf("%-36s %9.1f %9.1f %11.1f %7.2fx %11s\n", "start-up to first paint, median ms",
        programMs, floorMs, textFloorMs, programMs / floorMs, "<= 1.10x");
    std::printf("%-36s %9.1f %9.1f %11s %7.2fx %11s\n", "  under XDG_CURRENT_DESKTOP=GNOME",
        median(gnomeTimes[&program]), median(gnomeTimes[&floor]), "-",
        median(gnomeTimes[&program]) / floorMs, "(÷ floor)");
    std::printf("%-36s %9.0f %9.0f %11.0f %7.2fx %11s\n", "peak RSS, median KiB", programKb,
        floorKb, textFloorKb, programKb / floorKb, "<= 1.15x");
    std::printf("%-36s %9lld %9s %11s %8s %11s\n", "stripped chess-binary-sum, bytes",
        static_cast<long long>(*size), "", "", "", "<= 150 KB");
    std::printf("program over text floor: start-up %.2fx, peak RSS %.2fx\n",
        programMs / textFloorMs, programKb / textFloorKb);
    std::printf("(%d timed runs of each probe after %d warm-up runs, %d under GNOME's settings, "
                "%d for memory)\n\n",
        kTimedRuns, kWarmUpRuns, kGnomeRuns, kMemoryRuns);
    std::fflush(stdout);

    const auto clicks
        = session.run(QStringLiteral("env"), withDesktop({}, {QStringLiteral(CHESS_CLICK_BENCH)}));
    if (!clicks)
        return failed("the click benchmark did not finish");
    std::fwrite(clicks->constData(), 1, static_cast<std::size_t>(clicks->size()), stdout);
    std::printf("click target: N = 99 at least 100x faster than literal, at most 1000 us\n");
    return 0;
}
