// SPDX-License-Identifier: MIT
// The Windows program's figures under Wine, on a virtual X display of their own with no window
// manager, in a Wine prefix made for the run: the size of both program files stripped; the time
// from starting each program to its window mapped, the program against an empty window of the
// same size (paired runs, medians); and the click probe's own figure. Prints; checks nothing.
//   windows_bench PROGRAM_X86_64 PROGRAM_I686 FLOOR_WINDOW CLICK_PROBE
#include "childprocesses.h"
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int kWarmUpRuns = 3;
constexpr int kPairedRuns = 25;
constexpr int kMapTimeoutMs = 20'000;
constexpr int kEndTimeoutMs = 10'000;
constexpr int kClickTimeoutMs = 300'000;
// The client area at 96 dots per inch; Wine maps an X window of just that size, no frame.
constexpr int kClientWidth = 561;
constexpr int kClientHeight = 336;

struct XcbDisconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;
using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

int failed(const char *what)
{
    std::fprintf(stderr, "Windows benchmark failed: %s\n", what);
    return 1;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
}

// Watches the top-level windows of a display: every window made, sized and mapped on it.
class MapWatch
{
public:
    explicit MapWatch(const QString &display)
        : connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(connection.get()))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection.get(), root, XCB_CW_EVENT_MASK, &mask);
        protocols = atom(connection.get(), "WM_PROTOCOLS");
        deleteWindow = atom(connection.get(), "WM_DELETE_WINDOW");
        xcb_flush(connection.get());
    }

    bool ok() const { return root != XCB_NONE && deleteWindow != XCB_ATOM_NONE; }

    void forgetPending()
    {
        while (Event(xcb_poll_for_event(connection.get()), &std::free)) { }
    }

    // The first window of the client size mapped from now on, if one is within the time.
    std::optional<xcb_window_t> nextMapped(const QElapsedTimer &since)
    {
        while (since.elapsed() < kMapTimeoutMs) {
            Event event(xcb_poll_for_event(connection.get()), &std::free);
            if (!event) {
                pollfd ready {xcb_get_file_descriptor(connection.get()), POLLIN, 0};
                poll(&ready, 1, static_cast<int>(kMapTimeoutMs - since.elapsed()));
                continue;
            }
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto *made = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
                clientSized[made->window] = isClientSize(made->width, made->height);
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                const auto *sized = reinterpret_cast<xcb_configure_notify_event_t *>(event.get());
                clientSized[sized->window] = isClientSize(sized->width, sized->height);
                break;
            }
            case XCB_MAP_NOTIFY: {
                const auto *mapped = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
                if (clientSized[mapped->window])
                    return mapped->window;
                break;
            }
            default:
                break;
            }
        }
        return std::nullopt;
    }

    // Asks the window to close as a window manager's close box does; Wine passes it on to the
    // program as the system menu's Close.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = deleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection.get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char *>(&message));
        xcb_flush(connection.get());
    }

private:
    static bool isClientSize(int width, int height)
    {
        return width == kClientWidth && height == kClientHeight;
    }

    Connection connection;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t deleteWindow = XCB_ATOM_NONE;
    std::map<xcb_window_t, bool> clientSized;
};

// From the start of Wine with the program to its window mapped, in milliseconds; the window is
// then closed and the program awaited, so that runs never overlap.
std::optional<double> startMilliseconds(
    XSession &session, MapWatch &watch, const QString &wine, const QString &program)
{
    watch.forgetPending();
    QElapsedTimer timer;
    timer.start();
    QProcess *started = session.launch(wine, {program});
    const auto window = watch.nextMapped(timer);
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!window) {
        ChildProcesses::stop(started);
        return std::nullopt;
    }
    watch.close(*window);
    if (!started->waitForFinished(kEndTimeoutMs) || started->exitCode() != 0) {
        ChildProcesses::stop(started);
        return std::nullopt;
    }
    return ms;
}

std::optional<qint64> strippedBytes(const QString &strip, const QString &program)
{
    const QTemporaryDir dir;
    const QString stripped = dir.filePath(QStringLiteral("stripped.exe"));
    const XSession none;
    if (!none.run(strip, {QStringLiteral("-o"), stripped, program}))
        return std::nullopt;
    return QFileInfo(stripped).size();
}

// A fresh prefix for the run, in the benchmark's own folder, removed when it is done.
class WinePrefix
{
public:
    explicit WinePrefix(QString path)
        : path(std::move(path))
    {
        made = runScript(QStringLiteral("make"));
    }
    ~WinePrefix() { runScript(QStringLiteral("remove")); }
    WinePrefix(const WinePrefix &) = delete;
    WinePrefix &operator=(const WinePrefix &) = delete;

    bool ok() const { return made; }

private:
    bool runScript(const QString &what) const
    {
        QProcess script;
        script.start(QStringLiteral(CHESS_WINEPREFIX_SCRIPT), {what, path});
        return script.waitForFinished(120'000) && script.exitCode() == 0;
    }

    QString path;
    bool made = false;
};

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return failed("usage: windows_bench PROGRAM_X86_64 PROGRAM_I686 FLOOR_WINDOW CLICK_PROBE");
    const QString program = arguments[1];
    const QString program32 = arguments[2];
    const QString floor = arguments[3];
    const QString clickProbe = arguments[4];
    // The 64-bit programs through Wine's 64-bit loader, which Debian keeps out of PATH: where
    // 32-bit Wine is there too, `wine` starts it first for every program, under emulation on a
    // kernel without IA-32, and that would be counted in every start.
    QString wine = QStandardPaths::findExecutable(QStringLiteral("wine64"));
    if (wine.isEmpty())
        wine = QStandardPaths::findExecutable(
            QStringLiteral("wine64"), {QStringLiteral("/usr/lib/wine")});
    if (wine.isEmpty())
        wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty())
        return failed("no wine");

    const auto size = strippedBytes(QStringLiteral("x86_64-w64-mingw32-strip"), program);
    const auto size32 = strippedBytes(QStringLiteral("i686-w64-mingw32-strip"), program32);
    if (!size || !size32)
        return failed("could not strip the programs");

    const QString prefixPath
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("wineprefix"));
    qputenv("WINEPREFIX", prefixPath.toLocal8Bit());
    qputenv("WINEDEBUG", "-all");
    const WinePrefix prefix(prefixPath);
    if (!prefix.ok())
        return failed("could not make a Wine prefix");

    XSession session;
    if (const QString error = session.start(); !error.isEmpty())
        return failed(qPrintable(error));
    // One Wine server for all runs, kept between them: every start is a warm one.
    if (!session.run(QStringLiteral("wineserver"), {QStringLiteral("--persistent")}))
        return failed("wineserver did not start");
    MapWatch watch(session.display());
    if (!watch.ok())
        return failed("no connection to the X server");

    const QStringList bothTargets {program, floor};
    const auto startsAndEnds = [&](const QString &target) {
        return startMilliseconds(session, watch, wine, target).has_value();
    };
    for (int run = 0; run < kWarmUpRuns; ++run) {
        if (!std::all_of(bothTargets.begin(), bothTargets.end(), startsAndEnds))
            return failed("a window was not mapped, or its program did not end with 0");
    }
    // In pairs, the order swapping run by run, so that drift falls on both alike.
    std::vector<double> programMs;
    std::vector<double> floorMs;
    std::vector<double> pairRatios;
    for (int run = 0; run < kPairedRuns; ++run) {
        std::optional<double> first;
        std::optional<double> second;
        const bool programFirst = run % 2 == 0;
        first = startMilliseconds(session, watch, wine, programFirst ? program : floor);
        second = startMilliseconds(session, watch, wine, programFirst ? floor : program);
        if (!first || !second)
            return failed("a window was not mapped, or its program did not end with 0");
        const double programTime = programFirst ? *first : *second;
        const double floorTime = programFirst ? *second : *first;
        programMs.push_back(programTime);
        floorMs.push_back(floorTime);
        pairRatios.push_back(programTime / floorTime);
    }

    QProcess *clicks = session.launch(wine, {clickProbe});
    if (!clicks->waitForFinished(kClickTimeoutMs) || clicks->exitCode() != 0)
        return failed("the click probe did not finish");
    const QByteArray clickLine = clicks->readAllStandardOutput().trimmed();
    session.run(QStringLiteral("wineserver"), {QStringLiteral("--kill")});

    const XSession none;
    const auto version = none.run(wine, {QStringLiteral("--version")});
    std::printf("\nThe Windows program under %s, no window manager\n",
        version ? version->trimmed().constData() : "Wine");
    std::printf("%-36s %9s %9s %8s %11s\n", "", "program", "floor", "ratio", "target");
    std::printf("%-36s %9.1f %9.1f %7.2fx %11s\n", "start-up to window mapped, median ms",
        median(programMs), median(floorMs), median(programMs) / median(floorMs), "<= 1.10x");
    std::printf(
        "%-36s %9s %9s %7.2fx\n", "  median of the paired ratios", "", "", median(pairRatios));
    std::printf("%-36s %9lld %9s %8s %11s\n", "stripped x86_64 program, bytes",
        static_cast<long long>(*size), "", "", "<= 200 KB");
    std::printf("%-36s %9lld\n", "stripped i686 program, bytes", static_cast<long long>(*size32));
    std::printf("(%d paired runs after %d warm-up runs of each)\n", kPairedRuns, kWarmUpRuns);
    std::printf("%s\n", clickLine.constData());
    return 0;
}
