// SPDX-License-Identifier: MIT
// The program as a person meets it: a desktop session of its own, real key presses and mouse
// clicks, and the real clipboard. By default an X server with a window manager (Xvfb, IceWM,
// xdotool, xclip); with CHESS_TEST_SESSION=wayland a Wayland compositor (sway, a virtual keyboard
// and pointer, wl-clipboard) whose output has the scale CHESS_TEST_SCALE (1 or 2). A case that
// needs what one display system has and the other lacks says why where it is skipped.
//
// The program is this build's own unless CHESS_TEST_PROGRAM names another, which
// CHESS_TEST_LAUNCHER then starts: the Windows program under Wine answers the same cases, the
// clipboard read and set on Windows' side by CHESS_TEST_CLIPBOARD_PROBE. Where Wine behaves
// otherwise than Windows or Qt, the case says so and allows for that alone.
#include "childprocesses.h"
#include "diagramcheck.h"
#include "expectedwindow.h"
#include "listingrules.h"
#include "sequences.h"
#include "swaydesktop.h"
#include "typedcounts.h"
#include "x11desktop.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace {

constexpr QSize kScreenSize(1024, 768);
// Room for the window at three times the density, its frame included.
constexpr QSize kDenseScreenSize(2048, 1536);
constexpr int kWaitMs = 5'000;
// Copying the longest listing out of the Windows program takes 32-bit Wine more than 5 s when
// the machine's two cores run other tests beside it.
constexpr int kCopyWaitMs = 30'000;
// A Wine program of the test's, the clipboard probe, started and ended on a busy machine.
constexpr int kProbeWaitMs = 30'000;
// A sanitized program drawn at another density, started there or moved there, paints itself
// several times over; with the machine's two cores running other tests beside it, the last paint
// has been seen to come 9 to 11 s later.
constexpr int kRedrawWaitMs = 30'000;
// More than the screen: a size that a resizable window would take.
constexpr QSize kLargerSize(800, 600);

// A process stopped as a busy one is, deaf to what it is sent, until this goes out of scope.
class Paused
{
public:
    explicit Paused(qint64 processId)
        : id(static_cast<pid_t>(processId))
        , wasStopped(::kill(id, SIGSTOP) == 0)
    { }
    ~Paused()
    {
        if (wasStopped)
            ::kill(id, SIGCONT);
    }
    Paused(const Paused &) = delete;
    Paused &operator=(const Paused &) = delete;
    Paused(Paused &&) = delete;
    Paused &operator=(Paused &&) = delete;

    bool stopped() const { return wasStopped; }

private:
    pid_t id;
    bool wasStopped;
};

// Bits of the Motif window manager hints.
constexpr quint32 kMwmHintsFunctions = 1U << 0;
constexpr quint32 kMwmHintsDecorations = 1U << 1;
constexpr quint32 kMwmFuncAll = 1U << 0;
constexpr quint32 kMwmFuncMinimize = 1U << 3;
constexpr quint32 kMwmFuncMaximize = 1U << 4;
constexpr quint32 kMwmFuncClose = 1U << 5;
constexpr quint32 kMwmDecorAll = 1U << 0;
constexpr quint32 kMwmDecorMenu = 1U << 4;
constexpr quint32 kMwmDecorMinimize = 1U << 5;
constexpr quint32 kMwmDecorMaximize = 1U << 6;

QList<int> numbersIn(const QByteArray &text)
{
    QList<int> numbers;
    static const QRegularExpression number(QStringLiteral("0x[0-9a-fA-F]+|\\d+"));
    for (const auto &match : number.globalMatch(QString::fromUtf8(text))) {
        bool ok = false;
        numbers << match.captured().toInt(&ok, 0);
    }
    return numbers;
}

QRect centredIn(QRect area, QSize size)
{
    return {area.x() + (area.width() - size.width()) / 2,
        area.y() + (area.height() - size.height()) / 2, size.width(), size.height()};
}

bool nearlyAt(QPoint actual, QPoint expected)
{
    return (actual - expected).manhattanLength() <= 2;
}

QString describe(QRect rect)
{
    return QStringLiteral("%1x%2+%3+%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

} // namespace

class TestRealDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void whatAPersonDoes_data();
    void whatAPersonDoes();
    void typedCountsAreListed_data();
    void typedCountsAreListed();
    void centredUnderWindowManager();
    void centredWithoutWindowManager();
    void sizeFixedByHints();
    void onlyCloseAndMenuOffered();
    void captionAndIcon();
    void coloursOnScreen_data();
    void coloursOnScreen();
    void pictureAsDrawn();
    void denseScreen_data();
    void denseScreen();
    void closeKeyEndsProgram();

private:
    QString startProgram(Desktop &session, const QStringList &extraEnvironment = {});
    void stopProgram();
    QString lastWords() const;
    QString setWineDpi(Desktop &session, int dpi) const;
    void forgetDisplay() const;
    std::optional<QImage> screenshot(const Desktop &session, QSize size) const;
    QString diagramMismatch(const Desktop &session, const ExpectedScale &scale) const;
    ExpectedScale scaleOf(int percent) const;
    void fractionalOutput(int percent);
    bool type(const QString &text) const { return desktop->type(text); }
    bool keys(const QStringList &keys) const { return desktop->keys(keys); }
    bool clickAt(QPoint point) const { return desktop->click(window, point); }
    bool setClipboard(const QString &text);
    bool setWindowsClipboard(const QString &text);
    QString copyAllFrom(QPoint point);
    QString copyAllFromUnderWine(QPoint point, const QStringList &selectAll);
    QPoint pointOf(const QString &control) const { return facts.control(control).clickAt; }

    const ExpectedWindow facts = expectedWindow();
    const QPoint countBox = pointOf(QStringLiteral("Text2"));
    const QPoint button = pointOf(QStringLiteral("Command1(0)"));
    const QPoint outputBox = pointOf(QStringLiteral("Text1(0)"));
    std::unique_ptr<Desktop> desktop;
    // The same session when it is Wayland's, for what only a compositor tells.
    SwayDesktop *compositor = nullptr;
    QString programPath;
    QString launcher;
    bool underWine = false;
    // Under Wine, the program that reads and sets the Windows clipboard.
    QString clipboardProbe;
    QProcess *program = nullptr;
    // The test function whose next row goes on with the running program, if any.
    QByteArray keptFor;
    QProcess *clipboardOwner = nullptr;
    QString window;
    // The dense screen's session, started by its first row and kept for the others.
    std::unique_ptr<Desktop> dense;
};

void TestRealDisplay::initTestCase()
{
    programPath = qEnvironmentVariable("CHESS_TEST_PROGRAM", QStringLiteral(CHESS_PROGRAM));
    launcher = qEnvironmentVariable("CHESS_TEST_LAUNCHER");
    // wine, or wine64 where a system has the 64-bit loader apart.
    underWine = QFileInfo(launcher).fileName().startsWith(QStringLiteral("wine"));
    QVERIFY2(
        QFileInfo::exists(programPath), qPrintable(programPath + QStringLiteral(" is missing")));
    if (underWine) {
        clipboardProbe = qEnvironmentVariable("CHESS_TEST_CLIPBOARD_PROBE");
        QVERIFY2(QFileInfo::exists(clipboardProbe),
            qPrintable(QStringLiteral("no clipboard probe: ") + clipboardProbe));
    }

    if (qEnvironmentVariable("CHESS_TEST_SESSION") == QStringLiteral("wayland")) {
        const int scale = qEnvironmentVariableIntValue("CHESS_TEST_SCALE");
        auto sway = std::make_unique<SwayDesktop>(QStringLiteral(CHESS_WLINPUT), qMax(scale, 1));
        compositor = sway.get();
        desktop = std::move(sway);
    } else {
        desktop = std::make_unique<X11Desktop>(kScreenSize);
    }
    const QString error = desktop->start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Empty once the program's window is on screen; else why not, and the program is stopped, so
// that a window that comes late cannot stand in for the next case's.
QString TestRealDisplay::startProgram(Desktop &session, const QStringList &extraEnvironment)
{
    QElapsedTimer waited;
    waited.start();
    program = launcher.isEmpty() ? session.launch(programPath, {}, extraEnvironment)
                                 : session.launch(launcher, {programPath}, extraEnvironment);
    if (program->waitForStarted(kWaitMs)) {
        window = session.waitForWindow(program->processId());
        if (!window.isEmpty())
            return {};
    }
    const bool ended = program->state() != QProcess::Running || program->waitForFinished(0);
    Desktop::stop(program);
    return QStringLiteral("no window after %1 ms, the program %2: ")
               .arg(waited.elapsed())
               .arg(ended ? QStringLiteral("ended") : QStringLiteral("still running"))
        + lastWords();
}

// What the program, or Wine or the emulator under it, said before it failed: why it failed.
QString TestRealDisplay::lastWords() const
{
    if (!program)
        return QStringLiteral("no program started");
    const QByteArray said = program->readAllStandardOutput() + program->readAllStandardError();
    return QStringLiteral("ended with %1 (%2)\n%3")
        .arg(program->exitCode())
        .arg(program->errorString(), QString::fromLocal8Bit(said.right(4000)));
}

void TestRealDisplay::init()
{
    // Each row of the dense screen starts the program on that screen, at its own density.
    if (qstrcmp(QTest::currentTestFunction(), "denseScreen") == 0 && !compositor)
        return;
    if (program
        && (keptFor != QTest::currentTestFunction() || program->state() != QProcess::Running))
        stopProgram();
    keptFor.clear();
    if (!program) {
        const QString failed = startProgram(*desktop);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    // Wine: IceWM does not activate a new Wine window, and refuses xdotool's request to (seen with
    // IceWM 3.3.1 and Wine 8.0, Debian 12); the keyboard focus is given to it directly.
    if (underWine)
        QVERIFY(desktop->run(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
    else
        QVERIFY(desktop->activate(window));
}

void TestRealDisplay::cleanup()
{
    if (clipboardOwner)
        Desktop::stop(clipboardOwner);
    clipboardOwner = nullptr;
    // The typed counts' rows share one program, as a person types one count after another; a
    // program in doubt after a failed row is not handed on.
    const char *function = QTest::currentTestFunction();
    if (qstrcmp(function, "typedCountsAreListed") == 0 && !QTest::currentTestFailed() && program
        && program->state() == QProcess::Running) {
        keptFor = function;
        return;
    }
    stopProgram();
}

void TestRealDisplay::stopProgram()
{
    if (program)
        Desktop::stop(program);
    program = nullptr;
}

bool TestRealDisplay::setClipboard(const QString &text)
{
    if (underWine)
        return setWindowsClipboard(text);
    if (clipboardOwner)
        Desktop::stop(clipboardOwner);
    clipboardOwner = desktop->startClipboardOwner();
    if (!clipboardOwner->waitForStarted(kWaitMs))
        return false;
    clipboardOwner->write(text.toUtf8());
    // Nothing runs an event loop here: hand the text over before closing the pipe.
    if (!clipboardOwner->waitForBytesWritten(kWaitMs) && !text.isEmpty())
        return false;
    clipboardOwner->closeWriteChannel();
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        if (desktop->clipboard() == text)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Under Wine the clipboard is the Windows one, set from Windows' side, as a Windows program
// sets it: through X it would pass Wine's clipboard manager, which Wine 8's now and then
// sleeps through (docs/developing.md).
bool TestRealDisplay::setWindowsClipboard(const QString &text)
{
    QProcess *probe = desktop->launch(launcher, {clipboardProbe, QStringLiteral("set")});
    if (!probe->waitForStarted(kProbeWaitMs))
        return false;
    probe->write(text.toUtf8());
    probe->closeWriteChannel();
    return probe->waitForFinished(kProbeWaitMs) && probe->exitStatus() == QProcess::NormalExit
        && probe->exitCode() == 0;
}

// Selects all of a box with Ctrl+A and copies it with Ctrl+C. The copy takes the clipboard from
// our own clipboard tool, which then exits: that tells a fresh copy from a stale one. The clipboard
// is only set anew when no tool of ours holds it, since a paste may still be on its way to the
// program: replacing the text under it would paste the new text instead.
QString TestRealDisplay::copyAllFrom(QPoint point)
{
    QString notCopied = QStringLiteral("\u2042 not copied");
    // Wine's edit control knows no Ctrl+A (Wine 8.0): select from the start to the end instead.
    if (underWine)
        return copyAllFromUnderWine(
            point, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+End")});
    const bool ours = clipboardOwner && clipboardOwner->state() == QProcess::Running;
    if (!ours && !setClipboard(notCopied))
        return notCopied;
    if (!clickAt(point) || !keys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")})
        || !clipboardOwner->waitForFinished(kCopyWaitMs))
        return notCopied;
    return desktop->clipboard().value_or(QStringLiteral("\u2042 copied, not readable"));
}

// Under Wine the copy is read from Windows' side, where the program puts it: the probe listens
// to the Windows clipboard before the keys are pressed, and prints the text of its next change.
// Nothing changes the clipboard meanwhile but the program, and no paste is disturbed.
QString TestRealDisplay::copyAllFromUnderWine(QPoint point, const QStringList &selectAll)
{
    QString notCopied = QStringLiteral("\u2042 not copied");
    QProcess *listener = desktop->launch(
        launcher, {clipboardProbe, QStringLiteral("next"), QString::number(kCopyWaitMs)});
    const auto listenerGone = qScopeGuard([listener] { Desktop::stop(listener); });
    QByteArray line;
    if (const QString failed = ChildProcesses::readFirstLine(listener, line);
        !failed.isEmpty() || line != "ready")
        return notCopied + QStringLiteral(": the probe did not listen: ") + failed;
    if (!clickAt(point) || !keys(selectAll + QStringList {QStringLiteral("ctrl+c")}))
        return notCopied;
    if (!listener->waitForFinished(kCopyWaitMs + kProbeWaitMs) || listener->exitCode() != 0)
        return notCopied + u' ' + QString::fromLocal8Bit(listener->readAllStandardError());
    // Lines end in CR LF on Windows' side; X and Wayland give them with LF ends, as the cases
    // write them.
    return QString::fromUtf8(listener->readAllStandardOutput())
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void TestRealDisplay::whatAPersonDoes_data()
{
    addSequenceRows();
}

void TestRealDisplay::whatAPersonDoes()
{
    QFETCH(Sequence, sequence);
    const auto beyondAscii = [](const SequenceStep &step) {
        return step.kind == SequenceStep::Kind::Type
            && std::any_of(
                step.text.cbegin(), step.text.cend(), [](QChar c) { return c.unicode() > 0x7f; });
    };
    // xdotool 3.20160805 types a character its keymap lacks by remapping a spare key for it,
    // and the program reads some of those keys after the map has moved on: letters come out
    // lost or shifted by one ("Typing unusual symbols ... is known to occasionally send the
    // wrong character", its manual's BUGS). Wayland's keyboard here is our own.
    if (!compositor && std::any_of(sequence.steps.cbegin(), sequence.steps.cend(), beyondAscii))
        QSKIP("xdotool cannot type letters beyond ASCII reliably");
    for (const SequenceStep &step : sequence.steps) {
        switch (step.kind) {
        case SequenceStep::Kind::Click:
            QVERIFY(clickAt(pointOf(step.control)));
            break;
        case SequenceStep::Kind::Type:
            QVERIFY(type(step.text));
            break;
        case SequenceStep::Kind::Keys:
            QVERIFY(keys(step.keys));
            break;
        case SequenceStep::Kind::Clipboard:
            QVERIFY(setClipboard(step.text));
            break;
        }
    }
    for (const auto &[control, text] : sequence.holds)
        QCOMPARE(copyAllFrom(pointOf(control)), text);
}

void TestRealDisplay::typedCountsAreListed_data()
{
    addTypedCountRows();
}

void TestRealDisplay::typedCountsAreListed()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    // The box holds the row before's count, two characters at most.
    QVERIFY(clickAt(countBox));
    QVERIFY(
        keys({QStringLiteral("End"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace")}));
    if (!typed.isEmpty())
        QVERIFY(type(typed));
    QVERIFY(clickAt(button));
    QCOMPARE(copyAllFrom(outputBox), shown);
}

void TestRealDisplay::centredUnderWindowManager()
{
    // Wayland gives a client no say in its place on the screen, nor knowledge of it: the
    // compositor places every window (sway centres its client area), and draws its frame.
    if (compositor)
        QSKIP("Wayland: the compositor places the window and draws its frame");
    const auto client = desktop->clientRect(window);
    QVERIFY(client);
    QCOMPARE(client->size(), facts.clientSize);

    const auto extents = desktop->run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto workArea = desktop->run(
        QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    QVERIFY(extents && workArea);
    const QList<int> frame = numbersIn(extents->mid(extents->indexOf('=')));
    const QList<int> area = numbersIn(workArea->mid(workArea->indexOf('=')));
    QCOMPARE(frame.size(), 4); // left, right, top, bottom
    QVERIFY(area.size() >= 4);
    QVERIFY2(frame[2] > 0, "the window manager drew no title bar");

    const QRect frameRect = client->adjusted(-frame[0], -frame[2], frame[1], frame[3]);
    const QRect expectedFrame
        = centredIn(QRect(area[0], area[1], area[2], area[3]), frameRect.size());
    QVERIFY2(nearlyAt(frameRect.topLeft(), expectedFrame.topLeft()),
        qPrintable(describe(frameRect) + QStringLiteral(" is not centred like ")
            + describe(expectedFrame)));
}

void TestRealDisplay::centredWithoutWindowManager()
{
    if (compositor)
        QSKIP("Wayland: a compositor is always there, and places every window");
    cleanup();
    forgetDisplay();
    const auto managedAgain = qScopeGuard([this] { forgetDisplay(); });
    X11Desktop bare(kScreenSize, X11Desktop::Manager::None);
    // The program goes with this session, whichever way the case ends.
    const auto programGone = qScopeGuard([this] { program = nullptr; });
    const QString error = bare.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString failed = startProgram(bare);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    const auto client = bare.clientRect(window);
    QVERIFY(client);
    const QRect expectedClient = centredIn(QRect(QPoint(0, 0), kScreenSize), facts.clientSize);
    // Wine centres the whole window as Windows does, its caption and borders included, though
    // with no window manager nobody draws them: the client area sits lower by half of what the
    // caption adds above the bottom border.
    const int captionShift = underWine ? client->y() - expectedClient.y() : 0;
    QVERIFY2(captionShift >= 0 && captionShift <= 16,
        qPrintable(
            describe(*client) + QStringLiteral(" is not below ") + describe(expectedClient)));
    QVERIFY2(nearlyAt(client->topLeft() - QPoint(0, captionShift), expectedClient.topLeft())
            && client->size() == facts.clientSize,
        qPrintable(describe(*client) + QStringLiteral(" is not ") + describe(expectedClient)));
    stopProgram();
}

void TestRealDisplay::sizeFixedByHints()
{
    if (compositor) {
        // xdg-shell's hints are a minimum and a maximum size, which the compositor keeps to
        // itself; sway floats a window whose two are equal, and a resize leaves it as it is.
        const auto before = compositor->windowRecord(window);
        QVERIFY(before);
        QCOMPARE(before->value(QStringLiteral("type")).toString(), QStringLiteral("floating_con"));
        QVERIFY(compositor->resize(window, kLargerSize));
        // The program answers a copy after every event sent before it, the new size included.
        QCOMPARE(copyAllFrom(outputBox), facts.statement());
        const auto client = desktop->clientRect(window);
        QVERIFY(client);
        QCOMPARE(client->size(), facts.clientSize);
        return;
    }
    const auto hints = desktop->run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS")});
    QVERIFY(hints);
    const QByteArray size = QByteArray::number(facts.clientSize.width()) + " by "
        + QByteArray::number(facts.clientSize.height());
    QVERIFY2(hints->contains("minimum size: " + size), hints->constData());
    QVERIFY2(hints->contains("maximum size: " + size), hints->constData());
}

void TestRealDisplay::onlyCloseAndMenuOffered()
{
    if (compositor)
        QSKIP("Wayland: xdg-shell has no way to ask for a frame's buttons; the compositor draws "
              "its own frame, and sway's has none to take away");
    const auto hints = desktop->run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), window, QStringLiteral("_MOTIF_WM_HINTS")});
    QVERIFY(hints);
    const QList<int> values = numbersIn(hints->mid(hints->indexOf('=')));
    QVERIFY2(values.size() >= 3, hints->constData());
    const auto flags = static_cast<quint32>(values[0]);
    const auto functions = static_cast<quint32>(values[1]);
    const auto decorations = static_cast<quint32>(values[2]);

    QVERIFY(flags & kMwmHintsFunctions);
    QVERIFY(flags & kMwmHintsDecorations);
    // With the "all" bit set the other bits would name what is taken away; it must be clear.
    QVERIFY(!(functions & kMwmFuncAll));
    QVERIFY(functions & kMwmFuncClose);
    QVERIFY(!(functions & kMwmFuncMinimize));
    QVERIFY(!(functions & kMwmFuncMaximize));
    QVERIFY(!(decorations & kMwmDecorAll));
    QVERIFY(decorations & kMwmDecorMenu);
    QVERIFY(!(decorations & kMwmDecorMinimize));
    QVERIFY(!(decorations & kMwmDecorMaximize));
}

void TestRealDisplay::captionAndIcon()
{
    if (compositor) {
        // A native window of the program's own (not one of XWayland's), with the caption, and
        // the application id by which the desktop finds the launcher and its icon: xdg-shell
        // carries no icon of the window's own.
        const auto record = compositor->windowRecord(window);
        QVERIFY(record);
        QCOMPARE(record->value(QStringLiteral("shell")).toString(), QStringLiteral("xdg_shell"));
        QCOMPARE(record->value(QStringLiteral("name")).toString(), facts.caption);
        QCOMPARE(record->value(QStringLiteral("app_id")).toString(),
            QFileInfo(QStringLiteral(CHESS_DESKTOP_FILE)).completeBaseName());
        return;
    }
    const auto name = desktop->run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), window, QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
    QVERIFY(name);
    QCOMPARE(QString::fromUtf8(name->trimmed()),
        QStringLiteral("_NET_WM_NAME = \"%1\"").arg(facts.caption));

    const auto icon = desktop->run(
        QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_ICON")});
    QVERIFY(icon);
    static const QRegularExpression iconSize(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    QStringList sizes;
    for (const auto &match : iconSize.globalMatch(QString::fromUtf8(*icon)))
        sizes << match.captured(1) + u'x' + match.captured(2);
    // Wine hands X the small icon as well, the one Windows shows in the caption.
    const QStringList expectedSizes = underWine
        ? QStringList {QStringLiteral("16x16"), QStringLiteral("32x32")}
        : QStringList {QStringLiteral("32x32")};
    sizes.sort();
    QCOMPARE(sizes, expectedSizes);
}

void TestRealDisplay::coloursOnScreen_data()
{
    QTest::addColumn<QString>("desktopName");
    QTest::newRow("no desktop") << QString();
    // GNOME's settings bring a platform theme with a palette of its own; the designed colours
    // must hold against it.
    QTest::newRow("GNOME") << QStringLiteral("GNOME");
}

void TestRealDisplay::coloursOnScreen()
{
    QFETCH(QString, desktopName);
    if (!desktopName.isEmpty()) {
        Desktop::stop(program);
        const QString failed
            = startProgram(*desktop, {QStringLiteral("XDG_CURRENT_DESKTOP=") + desktopName});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    // What the display shows, not what the program believes it painted; at the screen's scale,
    // a logical pixel is a square of device pixels of one colour.
    const int scale = desktop->scale();
    const QDeadlineTimer deadline(kWaitMs);
    bool allMatch = false;
    QString mismatch;
    while (!allMatch && !deadline.hasExpired()) {
        const auto shot = desktop->grab(window);
        QVERIFY(shot);
        QCOMPARE(shot->size(), facts.clientSize * scale);
        allMatch = true;
        for (const ColourProbe &probe : facts.colourProbes) {
            const QRgb pixel = shot->pixel(probe.point * scale);
            if (!matches(pixel, probe)) {
                allMatch = false;
                mismatch = QStringLiteral("%1: (%2, %3) is %4, not %5")
                               .arg(probe.where)
                               .arg(probe.point.x())
                               .arg(probe.point.y())
                               .arg(QColor(pixel).name(), QColor(probe.colour).name());
                break;
            }
        }
        if (!allMatch)
            QThread::msleep(100); // the first paint may still be on its way
    }
    QVERIFY2(allMatch, qPrintable(mismatch));
}

std::optional<QImage> TestRealDisplay::screenshot(const Desktop &session, QSize size) const
{
    // What the display shows, not what the program believes it painted; the first paint may
    // still be on its way.
    const QDeadlineTimer deadline(kRedrawWaitMs);
    do {
        auto shot = session.grab(window);
        if (shot && shot->size() == size)
            return shot;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

ExpectedScale TestRealDisplay::scaleOf(int percent) const
{
    const auto found = std::find_if(facts.scales.begin(), facts.scales.end(),
        [percent](const ExpectedScale &scale) { return scale.percent == percent; });
    if (found != facts.scales.end())
        return *found;
    qFatal("tests/cases/window.json has no scale of %d %%", percent);
}

// Empty when the window fills the picture's frame with the rendition the case names for the
// scale, scaled smoothly to the frame's size, else how it differs; the first paint may still be
// on its way. At 100 %, 200 % and 300 % the rendition is the frame's size, and no filter comes
// between; at the others a toolkit's filter, which differs from Qt's by a few levels at most,
// where a picture stretched from a sparser rendition differs around every edge.
QString TestRealDisplay::diagramMismatch(const Desktop &session, const ExpectedScale &scale) const
{
    const QImage diagram(diagramFile(scale.diagramRole), "JPG");
    if (diagram.isNull())
        return QStringLiteral("no picture %1").arg(scale.diagramRole);
    const QRect inside = diagramInsideAt(facts, scale.factor());
    const DiagramLikeness &likeness = facts.diagramLikeness;
    const auto withinNoise = [&likeness](const DiagramDifference &difference) {
        return meets(difference, likeness.drawn);
    };
    DiagramDifference shown;
    std::optional<QImage> shot;
    const QDeadlineTimer deadline(kRedrawWaitMs);
    while (!withinNoise(shown) && !deadline.hasExpired()) {
        // A compositor gives the window's place in its logical pixels, each scale() of the
        // screenshot's.
        const auto place = session.clientRect(window);
        shot = place ? screenshot(session, place->size() * session.scale()) : std::nullopt;
        if (!shot)
            return QStringLiteral("no screenshot of the window");
        shown = diagramDifference(*shot, inside, diagram, likeness.levels);
        // Looking again at once would take the processors from the program it waits for.
        if (!withinNoise(shown))
            QThread::msleep(200);
    }
    qInfo().noquote() << scale.percent << "%:" << describe(shown);
    if (!withinNoise(shown))
        return describe(shown);
    // Closer to the rendition than to the sparser one stretched up.
    if (const QString sparser = sparserRole(scale.diagramRole); !sparser.isEmpty()) {
        const DiagramDifference stretched
            = diagramDifference(*shot, inside, QImage(diagramFile(sparser)), likeness.levels);
        qInfo().noquote() << "  from" << sparser << "stretched up:" << describe(stretched);
        if (stretched.meanLevels <= shown.meanLevels)
            return describe(stretched) + QStringLiteral(" from the sparser rendition");
    }
    return {};
}

void TestRealDisplay::pictureAsDrawn()
{
    const QString mismatch = diagramMismatch(*desktop, scaleOf(100 * desktop->scale()));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

// The density Wine gives its programs, from its own registry in the test's prefix. Run on the
// display the program will use: the desktop process it starts stays bound to that display.
// Empty once set; else what Wine said.
QString TestRealDisplay::setWineDpi(Desktop &session, int dpi) const
{
    QProcess *reg = session.launch(launcher,
        {QStringLiteral("reg"), QStringLiteral("add"),
            QStringLiteral("HKCU\\Control Panel\\Desktop"), QStringLiteral("/v"),
            QStringLiteral("LogPixels"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
            QStringLiteral("/d"), QString::number(dpi), QStringLiteral("/f")});
    const auto gone = qScopeGuard([reg] { Desktop::stop(reg); });
    if (reg->waitForFinished(kProbeWaitMs) && reg->exitStatus() == QProcess::NormalExit
        && reg->exitCode() == 0) {
        // Until the prefix's server has ended, having saved the setting: what starts next
        // starts afresh, as after forgetDisplay(). A Wine 8.0 program or reg started just
        // after another reg, with its server still up, has ended at once with 1, saying
        // nothing, on a busy machine (twice in seven runs of the whole suite).
        session.run(QStringLiteral("wineserver"), {QStringLiteral("--wait")});
        return {};
    }
    return QStringLiteral("reg add LogPixels %1 under Wine: %2, exit code %3\n%4")
        .arg(dpi)
        .arg(reg->state() == QProcess::NotRunning ? QStringLiteral("ended")
                                                  : QStringLiteral("still running"))
        .arg(reg->exitCode())
        .arg(QString::fromLocal8Bit(reg->readAllStandardOutput() + reg->readAllStandardError())
                 .right(2000));
}

// Wine: the programs of a prefix share one desktop process, which keeps the size and work area
// of the X display it first met. A case on a display of its own starts without it, and the
// cases after it too.
void TestRealDisplay::forgetDisplay() const
{
    if (underWine) {
        desktop->run(QStringLiteral("wineserver"), {QStringLiteral("--kill")});
        desktop->run(QStringLiteral("wineserver"), {QStringLiteral("--wait")});
    }
}

void TestRealDisplay::denseScreen_data()
{
    QTest::addColumn<int>("percent");
    // On Wayland the run at output scale 2 is the dense screen; there the window goes to a
    // screen of the other whole scale.
    // The session at scale 1 also turns its screen to fractional scales, first:
    // a second screen would widen the layout the pointer's moves are given in.
    if (compositor) {
        for (const ExpectedScale &scale : facts.scales) {
            if (desktop->scale() == 1 && !scale.odd && scale.percent > 100 && scale.percent < 200)
                QTest::addRow("output at %d %%", scale.percent) << scale.percent;
        }
        QTest::newRow("other scale") << 0;
        return;
    }
    // CHESS_TEST_PERCENTS, as "150,200", keeps only those rows: a run that repeats another's
    // on an earlier Windows' lookup need not pay for every density again.
    const QStringList only
        = qEnvironmentVariable("CHESS_TEST_PERCENTS").split(u',', Qt::SkipEmptyParts);
    for (const ExpectedScale &scale : facts.scales) {
        if (!scale.odd && scale.percent != 100
            && (only.isEmpty() || only.contains(QString::number(scale.percent))))
            QTest::addRow("%d %%", scale.percent) << scale.percent;
    }
}

void TestRealDisplay::denseScreen()
{
    QFETCH(int, percent);
    if (compositor && percent != 0) {
        fractionalOutput(percent);
        return;
    }
    if (compositor) {
        // On Wayland the run at output scale 2 is the dense screen, where pictureAsDrawn and
        // coloursOnScreen check what X11 checks here. What a Wayland desktop adds is a window
        // moved to a screen of another scale while the program runs: it draws itself anew, the
        // diagram as drawn for the new density, whichever way the density changed.
        // The first move is to a screen plugged in that moment, while the program is too busy
        // to hear of it (as when a laptop's lid is closed at a dock): it learns of the screen
        // and of the move in one go. The move back is to a screen it has long known.
        const int scale = desktop->scale();
        const auto scaleAgain
            = qScopeGuard([this, scale] { compositor->moveToScreenOfScale(window, scale); });
        {
            const Paused busy(program->processId());
            QVERIFY(busy.stopped());
            QVERIFY(compositor->moveToScreenOfScale(window, scale == 1 ? 2 : 1));
        }
        QString mismatch = diagramMismatch(*desktop, scaleOf(100 * desktop->scale()));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(compositor->moveToScreenOfScale(window, scale));
        mismatch = diagramMismatch(*desktop, scaleOf(100 * desktop->scale()));
        QVERIFY2(mismatch.isEmpty(), qPrintable(QStringLiteral("moved back: ") + mismatch));
        return;
    }
    // One screen for every row, larger than the window at the densest scale; the program is
    // told the density, as a person chooses it in the desktop's settings. Wine reads it when
    // its desktop process starts, which each row starts anew.
    forgetDisplay();
    const auto managedAgain = qScopeGuard([this] { forgetDisplay(); });
    if (!dense) {
        dense = std::make_unique<X11Desktop>(kDenseScreenSize);
        const QString error = dense->start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    const ExpectedScale scale = scaleOf(percent);
    QStringList environment;
    if (underWine) {
        const QString failed = setWineDpi(*dense, scale.dpi());
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    } else {
        environment << QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale.factor());
    }
    const auto standardDpi = qScopeGuard([this] {
        if (underWine)
            setWineDpi(*dense, 96);
    });
    const auto programGone = qScopeGuard([this] { stopProgram(); });
    const QString failed = startProgram(*dense, environment);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    // The whole window at the density, the diagram filling its frame. Qt sizes the window from
    // its logical size by a rounding of its own, a pixel or two off the design's at some scales
    // (1401 pixels wide at 250 %, where 561 x 2.5 rounds to 1403).
    const auto client = dense->clientRect(window);
    QVERIFY(client);
    const QSize designed = (QSizeF(facts.clientSize) * scale.factor()).toSize();
    const int allowed = underWine ? 0 : 2;
    QVERIFY2(qAbs(client->width() - designed.width()) <= allowed
            && qAbs(client->height() - designed.height()) <= allowed,
        qPrintable(describe(*client)
            + QStringLiteral(" is not %1x%2").arg(designed.width()).arg(designed.height())));
    const QString mismatch = diagramMismatch(*dense, scale);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

    // A person's keys and clicks, at the places the controls have at this density: the count
    // listed from a click, and from Tab and Space; the output copied.
    std::swap(desktop, dense);
    const auto swapBack = qScopeGuard([this] { std::swap(desktop, dense); });
    const auto at = [&scale](QPoint point) { return (QPointF(point) * scale.factor()).toPoint(); };
    if (underWine)
        QVERIFY(desktop->run(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
    else
        QVERIFY(desktop->activate(window));
    QVERIFY(clickAt(at(countBox)));
    QVERIFY(type(QStringLiteral("5")));
    QVERIFY(clickAt(at(button)));
    // The clipboard gives the lines back with LF ends, the rules take the listing's CR LF.
    const QString listed = copyAllFrom(at(outputBox)).replace(u'\n', QStringLiteral("\r\n"));
    QString why;
    QVERIFY2(listingrules::cellsShown(listed, &why) == 5, qPrintable(why + listed.left(200)));
    QVERIFY(clickAt(at(countBox)));
    QVERIFY(keys({QStringLiteral("End"), QStringLiteral("BackSpace")}));
    QVERIFY(type(QStringLiteral("3")));
    QVERIFY(keys({QStringLiteral("Tab"), QStringLiteral("space")}));
    QCOMPARE(copyAllFrom(at(outputBox)), shownAfterTyping(QStringLiteral("3")));
}

// The session's screen turned to a fractional scale under the running window, as a person picks
// one in the display settings. sway 1.7 tells a client only the next whole scale, and Qt 6.4 does
// not follow a change of it on the screen it is on: the window keeps drawing at scale 1 and the
// compositor stretches it to the fraction (a window started there or moved there draws at 2 and
// is shrunk). What the screen shows is checked: the window's size there, the diagram filling
// its whole frame, a listing from a click at logical coordinates. How crisp it is cannot be told
// on this screen, stretched by the compositor and softened again by grim's copy, so the bound is
// one that a frame drawn partly empty or misplaced fails.
void TestRealDisplay::fractionalOutput(int percent)
{
    const ExpectedScale scale = scaleOf(percent);
    const int whole = desktop->scale();
    const auto wholeAgain = qScopeGuard([this, whole] { compositor->setOutputScale(whole); });
    QVERIFY(compositor->setOutputScale(scale.factor()));

    const QImage diagram(diagramFile(scale.diagramRole), "JPG");
    QVERIFY(!diagram.isNull());
    const QRect inside = diagramInsideAt(facts, scale.factor());
    // grim rounds the window's edges to the screen's pixels.
    const QSize onScreen = (QSizeF(facts.clientSize) * scale.factor()).toSize();
    const auto sizeFits = [&onScreen](QSize size) {
        return qAbs(size.width() - onScreen.width()) <= 1
            && qAbs(size.height() - onScreen.height()) <= 1;
    };
    const DiagramLikeness &likeness = facts.diagramLikeness;
    const auto fills = [&likeness](const DiagramDifference &difference) {
        return meets(difference, likeness.stretched);
    };
    DiagramDifference shown;
    std::optional<QImage> shot;
    const QDeadlineTimer deadline(kRedrawWaitMs);
    do {
        shot = desktop->grab(window);
        QVERIFY(shot);
        if (sizeFits(shot->size()))
            shown = diagramDifference(*shot, inside, diagram, likeness.levels);
    } while (!(sizeFits(shot->size()) && fills(shown)) && !deadline.hasExpired());
    qInfo().noquote() << "output at" << scale.percent << "%:" << describe(shown);
    QVERIFY2(sizeFits(shot->size()),
        qPrintable(QStringLiteral("%1x%2 on the screen, not %3x%4")
                       .arg(shot->width())
                       .arg(shot->height())
                       .arg(onScreen.width())
                       .arg(onScreen.height())));
    QVERIFY2(fills(shown), qPrintable(describe(shown)));

    QVERIFY(desktop->activate(window));
    QVERIFY(clickAt(countBox));
    QVERIFY(
        keys({QStringLiteral("End"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace")}));
    QVERIFY(type(QStringLiteral("5")));
    QVERIFY(clickAt(button));
    const QString listed = copyAllFrom(outputBox).replace(u'\n', QStringLiteral("\r\n"));
    QString why;
    QVERIFY2(listingrules::cellsShown(listed, &why) == 5, qPrintable(why + listed.left(200)));
}

void TestRealDisplay::closeKeyEndsProgram()
{
    const QString failed = desktop->closeCleanly(program, window);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

QTEST_GUILESS_MAIN(TestRealDisplay)
#include "tst_realdisplay.moc"
