// SPDX-License-Identifier: MIT
#include "swaydesktop.h"

#include "runtimefolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <algorithm>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 10'000;
// A program that has shown nothing in this time shows nothing, as on X11: a sanitized program
// given GNOME's settings has taken more than 10 s with the machine's two cores busy beside it.
constexpr int kWindowWaitMs = 30'000;
constexpr int kToolTimeoutMs = 10'000;
constexpr int kPollMs = 50;
constexpr QSize kLogicalScreen(1024, 768);

// Every view (window) of the tree, depth first, tiled and floating alike.
void collectViews(const QJsonObject &node, QList<QJsonObject> &views)
{
    if (node.contains(QStringLiteral("pid")))
        views << node;
    for (const QString &children : {QStringLiteral("nodes"), QStringLiteral("floating_nodes")}) {
        for (const auto &child : node.value(children).toArray())
            collectViews(child.toObject(), views);
    }
}

QRect rectOf(const QJsonValue &value)
{
    const QJsonObject rect = value.toObject();
    return {rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
        rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt()};
}

} // namespace

SwayDesktop::SwayDesktop(QString inputProgram, int scale)
    : inputProgram(std::move(inputProgram))
    , outputScale(scale)
    , windowScale(scale)
{ }

QProcessEnvironment SwayDesktop::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A Wayland session alone: no X server to fall back on, and every program picks its
    // platform as on a user's desktop.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("SWAYSOCK"), runtimeDir + QStringLiteral("/sway.sock"));
    if (!waylandDisplay.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), waylandDisplay);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return env;
}

QString SwayDesktop::start()
{
    if (QString failed = makeRuntimeFolder(folder, runtimeDir); !failed.isEmpty())
        return failed;

    const QString configPath = folder.filePath(QStringLiteral("config"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write sway's configuration");
    config.write(QStringLiteral("xwayland disable\n"
                                "output HEADLESS-1 resolution %1x%2 scale %3\n")
                     .arg(kLogicalScreen.width() * outputScale)
                     .arg(kLogicalScreen.height() * outputScale)
                     .arg(outputScale)
                     .toUtf8());
    config.close();

    QStringList command {QStringLiteral("sway"), QStringLiteral("-c"), configPath};
    if (geteuid() == 0)
        command = QStringList {QStringLiteral("unshare"), QStringLiteral("--user"),
                      QStringLiteral("--map-user=1000"), QStringLiteral("--map-group=1000")}
            + command;
    QProcess *sway = launch(command.first(), command.mid(1),
        {QStringLiteral("WLR_BACKENDS=headless"), QStringLiteral("WLR_LIBINPUT_NO_DEVICES=1"),
            QStringLiteral("WLR_RENDERER=pixman")});
    if (!sway->waitForStarted(kStartTimeoutMs))
        return QStringLiteral("sway did not start: ") + sway->errorString();

    // sway names its Wayland socket in the runtime folder, and answers on its own once the
    // output is there.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (waylandDisplay.isEmpty() && !deadline.hasExpired()) {
        if (sway->state() != QProcess::Running)
            return QStringLiteral("sway ended: ") + QString::fromLocal8Bit(sway->readAll());
        const QStringList sockets
            = QDir(runtimeDir)
                  .entryList({QStringLiteral("wayland-*")}, QDir::System | QDir::NoDotAndDotDot);
        const auto outputs = swaymsg({QStringLiteral("-t"), QStringLiteral("get_outputs")});
        for (const QString &socket : sockets) {
            if (!socket.endsWith(QStringLiteral(".lock")) && outputs
                && outputs->contains("HEADLESS-1"))
                waylandDisplay = socket;
        }
        QThread::msleep(kPollMs);
    }
    if (waylandDisplay.isEmpty())
        return QStringLiteral("sway did not open its display");
    return startInputDevices();
}

// A headless seat has no keyboard and no mouse: wlinput brings one of each for the session.
QString SwayDesktop::startInputDevices()
{
    input = launch(inputProgram);
    QByteArray line;
    QString failed = ChildProcesses::readFirstLine(input, line);
    if (failed.isEmpty() && line != "ready")
        failed = QStringLiteral("it said ") + QString::fromLocal8Bit(line);
    if (!failed.isEmpty())
        return QStringLiteral("the virtual keyboard and mouse did not start: ") + failed;
    return {};
}

QProcess *SwayDesktop::launch(
    const QString &program, const QStringList &arguments, const QStringList &extraEnvironment)
{
    return children.launch(environment(), program, arguments, extraEnvironment);
}

std::optional<QByteArray> SwayDesktop::run(
    const QString &program, const QStringList &arguments) const
{
    return ChildProcesses::run(environment(), program, arguments);
}

std::optional<QByteArray> SwayDesktop::swaymsg(const QStringList &arguments) const
{
    return run(QStringLiteral("swaymsg"), arguments);
}

std::optional<QJsonObject> SwayDesktop::tree() const
{
    const auto json
        = swaymsg({QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!json)
        return std::nullopt;
    return QJsonDocument::fromJson(*json).object();
}

std::optional<QJsonObject> SwayDesktop::windowRecord(const QString &window) const
{
    const auto root = tree();
    if (!root)
        return std::nullopt;
    QList<QJsonObject> views;
    collectViews(*root, views);
    const auto found
        = std::find_if(views.cbegin(), views.cend(), [&window](const QJsonObject &view) {
              return QString::number(view.value(QStringLiteral("id")).toInteger()) == window;
          });
    return found == views.cend() ? std::nullopt : std::optional(*found);
}

QString SwayDesktop::waitForWindow(qint64 processId) const
{
    const QDeadlineTimer deadline(kWindowWaitMs);
    while (!deadline.hasExpired()) {
        QList<QJsonObject> views;
        if (const auto root = tree())
            collectViews(*root, views);
        // sway first shows the window unframed, and frames it when Qt asks it to decorate the
        // window (xdg-decoration), moving the client area down below the title bar: until then
        // a click at the place the record gives lands above the control meant.
        const auto shown = std::find_if(
            views.cbegin(), views.cend(), [processId](const QJsonObject &view) {
                return view.value(QStringLiteral("pid")).toInteger() == processId
                    && view.value(QStringLiteral("visible")).toBool()
                    && view.value(QStringLiteral("name"))
                           .toString()
                           .contains(QStringLiteral("example.org"))
                    && view.value(QStringLiteral("border")).toString() == QStringLiteral("normal");
            });
        if (shown != views.cend())
            return QString::number(shown->value(QStringLiteral("id")).toInteger());
        QThread::msleep(kPollMs);
    }
    return {};
}

bool SwayDesktop::activate(const QString &window)
{
    // sway gives a window the keyboard as it shows it, and again on `focus`; once its record says
    // so, the program has been told (wl_keyboard.enter) before any key that follows, on the same
    // connection, and Qt hands every key after it to the window's focused box. No key is pressed
    // to find out: a copy pressed to see whether the box answers is still on its way when the
    // test goes on, and takes the clipboard back from what the test set there later.
    if (!swaymsg({QStringLiteral("[con_id=%1]").arg(window), QStringLiteral("focus")}))
        return false;
    const auto view = windowRecord(window);
    return view && view->value(QStringLiteral("focused")).toBool();
}

std::optional<QRect> SwayDesktop::clientRect(const QString &window) const
{
    const auto view = windowRecord(window);
    if (!view)
        return std::nullopt;
    // The container's place on the output, the client's place inside it, and the size the
    // client itself gives its window (the container may be larger, when asked to be).
    const QRect container = rectOf(view->value(QStringLiteral("rect")));
    const QRect inside = rectOf(view->value(QStringLiteral("window_rect")));
    const QRect geometry = rectOf(view->value(QStringLiteral("geometry")));
    return QRect(container.topLeft() + inside.topLeft(), geometry.size());
}

bool SwayDesktop::inputCommand(const QString &command) const
{
    input->write(command.toUtf8() + '\n');
    if (!input->waitForBytesWritten(kToolTimeoutMs))
        return false;
    QByteArray answer;
    const QDeadlineTimer deadline(kToolTimeoutMs);
    while (!answer.endsWith('\n') && !deadline.hasExpired()) {
        if (!input->canReadLine())
            input->waitForReadyRead(kPollMs);
        answer += input->readLine();
    }
    return answer.trimmed() == "ok";
}

bool SwayDesktop::click(const QString &window, QPoint point) const
{
    const auto client = clientRect(window);
    if (!client)
        return false;
    const QPoint at = client->topLeft() + point;
    return inputCommand(QStringLiteral("move %1 %2 %3 %4")
                            .arg(at.x())
                            .arg(at.y())
                            .arg(kLogicalScreen.width())
                            .arg(kLogicalScreen.height()))
        && inputCommand(QStringLiteral("click"));
}

bool SwayDesktop::type(const QString &text) const
{
    return !text.contains(u'\n') && inputCommand(QStringLiteral("type ") + text);
}

bool SwayDesktop::keys(const QStringList &keys) const
{
    return inputCommand(QStringLiteral("keys ") + keys.join(u' '));
}

bool SwayDesktop::close(const QString &window) const
{
    // What sway's close key runs. The key itself can't be pressed here: sway 1.7 (Debian 12) runs
    // no key binding for a virtual keyboard (neither an Alt+F4 bound nor its own Super+Shift+Q).
    return swaymsg({QStringLiteral("[con_id=%1]").arg(window), QStringLiteral("kill")}).has_value();
}

bool SwayDesktop::shows(const QString &window) const
{
    return windowRecord(window).has_value();
}

QProcess *SwayDesktop::startClipboardOwner()
{
    return launch(QStringLiteral("wl-copy"), {QStringLiteral("--foreground")});
}

std::optional<QString> SwayDesktop::clipboard() const
{
    const auto text = run(QStringLiteral("wl-paste"),
        {QStringLiteral("--no-newline"), QStringLiteral("--type"),
            QStringLiteral("text/plain;charset=utf-8")});
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

std::optional<QImage> SwayDesktop::grab(const QString &window) const
{
    const auto client = clientRect(window);
    if (!client)
        return std::nullopt;
    // grim takes the output at its own scale: a window's logical pixel is scale() of them.
    const auto png = run(QStringLiteral("grim"),
        {QStringLiteral("-g"),
            QStringLiteral("%1,%2 %3x%4")
                .arg(client->x())
                .arg(client->y())
                .arg(client->width())
                .arg(client->height()),
            QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-")});
    if (!png)
        return std::nullopt;
    return QImage::fromData(*png, "PNG");
}

bool SwayDesktop::moveToScreenOfScale(const QString &window, int scale)
{
    const bool second = scale != outputScale;
    if (second && !secondScreen) {
        // A headless sway makes outputs on request, named in order.
        if (!swaymsg({QStringLiteral("create_output")}))
            return false;
        secondScreen = true;
    }
    if (second
        && !swaymsg(
            {QStringLiteral("output"), QStringLiteral("HEADLESS-2"), QStringLiteral("resolution"),
                QStringLiteral("%1x%2")
                    .arg(kLogicalScreen.width() * scale)
                    .arg(kLogicalScreen.height() * scale),
                QStringLiteral("scale"), QString::number(scale), QStringLiteral("position"),
                QString::number(kLogicalScreen.width()), QStringLiteral("0")}))
        return false;
    if (!swaymsg({QStringLiteral("[con_id=%1]").arg(window), QStringLiteral("move"),
            QStringLiteral("to"), QStringLiteral("output"),
            second ? QStringLiteral("HEADLESS-2") : QStringLiteral("HEADLESS-1")}))
        return false;
    windowScale = scale;
    return true;
}

bool SwayDesktop::setOutputScale(double scale) const
{
    return swaymsg(
        {QStringLiteral("output"), QStringLiteral("HEADLESS-1"), QStringLiteral("resolution"),
            QStringLiteral("%1x%2")
                .arg(qRound(kLogicalScreen.width() * scale))
                .arg(qRound(kLogicalScreen.height() * scale)),
            QStringLiteral("scale"), QString::number(scale)})
        .has_value();
}

bool SwayDesktop::resize(const QString &window, QSize size) const
{
    return swaymsg(
        {QStringLiteral("[con_id=%1]").arg(window), QStringLiteral("resize"), QStringLiteral("set"),
            QString::number(size.width()), QString::number(size.height())})
        .has_value();
}
