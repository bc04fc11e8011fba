// SPDX-License-Identifier: MIT
#include "x11desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <poll.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// A program still running that has shown nothing in this time hangs. The wait ends as soon as
// the window shows or the program ends: Wine starting its desktop process anew on two busy
// cores has taken more than 30 s.
constexpr std::chrono::seconds kWindowWait {180};
// How long the display's silence lasts before the program is looked at again.
constexpr std::chrono::milliseconds kAliveCheck {500};

// Whether the process runs still: not gone, nor a zombie its parent has yet to reap.
bool stillRunning(qint64 processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // "PID (NAME) STATE ...", where NAME may hold any character.
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.size() > nameEnd + 2 && line.at(nameEnd + 2) != 'Z';
}
// What the program's caption holds, in whatever encoding its toolkit names the window.
constexpr QByteArrayView kCaptionMark("example.org");

struct XcbDisconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;
template<typename T>
using Owned = std::unique_ptr<T, decltype(&std::free)>;

// What libxcb hands back, freed as it asks.
template<typename T>
Owned<T> owned(T *reply)
{
    return {reply, &std::free};
}

// The windows on an X display, read by a client of the test's own: the tree is walked anew
// whenever the display tells of a change, and a window that goes away while it is read (as those
// of a program still closing do) is left out of that walk, where a tool would give up on the
// error.
class WindowWatch
{
public:
    explicit WindowWatch(const QString &display)
        : connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(connection.get()))
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        pidAtom = atom("_NET_WM_PID");
        netNameAtom = atom("_NET_WM_NAME");
    }

    bool connected() const { return root != XCB_WINDOW_NONE; }
    bool broken() const { return xcb_connection_has_error(connection.get()) != 0; }

    // The first window of the process that is viewable and has the program's caption, or none.
    xcb_window_t find(qint64 processId)
    {
        std::vector<xcb_window_t> level {root};
        watch(level);
        while (!level.empty()) {
            std::vector<xcb_window_t> children;
            std::vector<xcb_query_tree_cookie_t> trees;
            trees.reserve(level.size());
            std::transform(level.begin(), level.end(), std::back_inserter(trees),
                [this](xcb_window_t window) { return xcb_query_tree(connection.get(), window); });
            for (const xcb_query_tree_cookie_t cookie : trees) {
                const auto tree = owned(xcb_query_tree_reply(connection.get(), cookie, nullptr));
                if (!tree)
                    continue; // gone since its parent listed it
                const xcb_window_t *child = xcb_query_tree_children(tree.get());
                children.insert(
                    children.end(), child, child + xcb_query_tree_children_length(tree.get()));
            }
            // Watched before they are read, so that what changes after a read is told of.
            watch(children);
            if (const xcb_window_t shown = firstShown(children, processId);
                shown != XCB_WINDOW_NONE)
                return shown;
            level = std::move(children);
        }
        return XCB_WINDOW_NONE;
    }

    // Waits until the display tells of a change to a window watched, or of one that went away
    // while it was read; false once the deadline has passed first.
    bool waitForChange(const QDeadlineTimer &deadline)
    {
        xcb_flush(connection.get());
        for (;;) {
            if (owned(xcb_poll_for_event(connection.get()))) {
                while (owned(xcb_poll_for_queued_event(connection.get()))) { }
                return true;
            }
            if (xcb_connection_has_error(connection.get()) || deadline.hasExpired())
                return false;
            pollfd ready {xcb_get_file_descriptor(connection.get()), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(deadline.remainingTime()));
        }
    }

private:
    xcb_atom_t atom(const char *name) const
    {
        const auto cookie
            = xcb_intern_atom(connection.get(), 0, static_cast<uint16_t>(qstrlen(name)), name);
        const auto reply = owned(xcb_intern_atom_reply(connection.get(), cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t {XCB_ATOM_NONE};
    }

    // Asks to be told when each window is mapped, unmapped, renamed or given children. A window
    // already gone answers with an error, which only makes the next wait return sooner.
    void watch(const std::vector<xcb_window_t> &windows) const
    {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY
            | XCB_EVENT_MASK_PROPERTY_CHANGE;
        for (const xcb_window_t window : windows)
            xcb_change_window_attributes(connection.get(), window, XCB_CW_EVENT_MASK, &mask);
    }

    xcb_get_property_cookie_t property(xcb_window_t window, xcb_atom_t name) const
    {
        constexpr uint32_t kLongs = 256;
        return xcb_get_property(
            connection.get(), 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, kLongs);
    }

    QByteArray text(xcb_get_property_cookie_t cookie) const
    {
        const auto reply = owned(xcb_get_property_reply(connection.get(), cookie, nullptr));
        if (!reply || reply->format != 8)
            return {};
        return {static_cast<const char *>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get())};
    }

    xcb_window_t firstShown(const std::vector<xcb_window_t> &windows, qint64 processId) const
    {
        struct Asked
        {
            xcb_window_t window;
            xcb_get_window_attributes_cookie_t attributes;
            xcb_get_property_cookie_t pid;
            xcb_get_property_cookie_t netName;
            xcb_get_property_cookie_t name;
        };
        std::vector<Asked> asked;
        asked.reserve(windows.size());
        std::transform(
            windows.begin(), windows.end(), std::back_inserter(asked), [this](xcb_window_t window) {
                return Asked {window, xcb_get_window_attributes(connection.get(), window),
                    property(window, pidAtom), property(window, netNameAtom),
                    property(window, XCB_ATOM_WM_NAME)};
            });
        // Every reply is taken, also after a match, so that none is left waiting.
        xcb_window_t shown = XCB_WINDOW_NONE;
        for (const Asked &each : asked) {
            const auto attributes = owned(
                xcb_get_window_attributes_reply(connection.get(), each.attributes, nullptr));
            const auto pid = owned(xcb_get_property_reply(connection.get(), each.pid, nullptr));
            const bool named = text(each.netName).contains(kCaptionMark)
                || text(each.name).contains(kCaptionMark);
            const bool ours = pid && pid->format == 32 && pid->value_len == 1
                && *static_cast<const uint32_t *>(xcb_get_property_value(pid.get()))
                    == static_cast<uint32_t>(processId);
            if (shown == XCB_WINDOW_NONE && attributes
                && attributes->map_state == XCB_MAP_STATE_VIEWABLE && ours && named)
                shown = each.window;
        }
        return shown;
    }

    Connection connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t pidAtom = XCB_ATOM_NONE;
    xcb_atom_t netNameAtom = XCB_ATOM_NONE;
};

} // namespace

QString X11Desktop::start()
{
    return session.start(screenSize, manager);
}

QProcess *X11Desktop::launch(
    const QString &program, const QStringList &arguments, const QStringList &extraEnvironment)
{
    return session.launch(program, arguments, extraEnvironment);
}

std::optional<QByteArray> X11Desktop::run(
    const QString &program, const QStringList &arguments) const
{
    return session.run(program, arguments);
}

QString X11Desktop::waitForWindow(qint64 processId) const
{
    // Waits for the window to be mapped and named, as the display tells of it, not for a
    // guessed time.
    WindowWatch display(session.display());
    if (!display.connected())
        return {};
    const QDeadlineTimer deadline {kWindowWait};
    for (;;) {
        if (const xcb_window_t shown = display.find(processId); shown != XCB_WINDOW_NONE)
            return QString::number(shown);
        if (!stillRunning(processId) || deadline.hasExpired() || display.broken())
            return {};
        display.waitForChange(QDeadlineTimer(std::min<qint64>(
            std::chrono::milliseconds(kAliveCheck).count(), deadline.remainingTime())));
    }
}

bool X11Desktop::activate(const QString &window)
{
    return session
        .run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window})
        .has_value();
}

bool X11Desktop::click(const QString &window, QPoint point) const
{
    // No --sync: it waits for the pointer to move, forever when it is there already.
    return session
        .run(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
                QStringLiteral("1")})
        .has_value();
}

bool X11Desktop::type(const QString &text) const
{
    return session
        .run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--"), text})
        .has_value();
}

bool X11Desktop::keys(const QStringList &keys) const
{
    return session.run(QStringLiteral("xdotool"), QStringList {QStringLiteral("key")} + keys)
        .has_value();
}

bool X11Desktop::close(const QString & /*window*/) const
{
    // IceWM closes the active window on Alt+F4, as most desktops do.
    return keys({QStringLiteral("alt+F4")});
}

bool X11Desktop::shows(const QString &window) const
{
    // xwininfo fails on a window that is gone; a window withdrawn is unmapped.
    const auto info = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    return info && info->contains("Map State: IsViewable");
}

QProcess *X11Desktop::startClipboardOwner()
{
    return session.launch(QStringLiteral("xclip"),
        {QStringLiteral("-quiet"), QStringLiteral("-i"), QStringLiteral("-selection"),
            QStringLiteral("clipboard")});
}

std::optional<QString> X11Desktop::clipboard() const
{
    const auto text = session.run(QStringLiteral("xclip"),
        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

std::optional<QRect> X11Desktop::clientRect(const QString &window) const
{
    const auto info = session.run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    if (!info)
        return std::nullopt;
    const QString text = QString::fromLatin1(*info);
    const auto field = [&text](const QString &name) {
        const QRegularExpression line(
            QRegularExpression::escape(name) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = line.match(text);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(field(QStringLiteral("Absolute upper-left X")),
        field(QStringLiteral("Absolute upper-left Y")), field(QStringLiteral("Width")),
        field(QStringLiteral("Height")));
}

std::optional<QImage> X11Desktop::grab(const QString &window) const
{
    const auto png = session.run(
        QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    if (!png)
        return std::nullopt;
    return QImage::fromData(*png, "PNG");
}
