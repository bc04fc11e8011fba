// SPDX-License-Identifier: MIT
// The real program as a screen reader meets it: Orca reads a program through AT-SPI, and so does
// this test, through libatspi, on a session bus of its own with the screen reader's flag raised,
// while a person's real keys and clicks drive the program. By default on an X server with a
// window manager (Xvfb, IceWM, xdotool); with CHESS_TEST_SESSION=wayland on a Wayland compositor
// (sway, with our virtual keyboard and mouse).
//
// What a screen reader should get, and where a person finds each control, is written out by hand
// in the test support's file of the window (expectedwindow.h), never taken from the program.
#include "accessibilitybus.h"
#include "atspievents.h"
#include "atspinode.h"
#include "expectedwindow.h"
#include "swaydesktop.h"
#include "typedcounts.h"
#include "x11desktop.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace {

constexpr int kWaitMs = 5'000;
constexpr int kPollMs = 20;
constexpr QSize kScreenSize(1024, 768);

// An object without the Text interface reads as this; no text a control holds is.
const QString kNoText = QStringLiteral("\u2042 no text");

// A control as AtspiNode::describe() gives it: its role and its name.
QString described(const ExpectedControl &control)
{
    return control.atspiRole + QStringLiteral(" \u00ab") + control.accessibleName
        + QStringLiteral("\u00bb");
}

// Keeps a process stopped for as long as it lives, as a busy machine leaves one waiting.
class Stalled
{
public:
    explicit Stalled(qint64 processId)
        : processId(static_cast<pid_t>(processId))
    {
        ::kill(this->processId, SIGSTOP);
    }
    ~Stalled() { ::kill(processId, SIGCONT); }
    Stalled(const Stalled &) = delete;
    Stalled &operator=(const Stalled &) = delete;

private:
    pid_t processId;
};

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void windowAnnouncedByCaption();
    void controlsInReadingOrder();
    void controlsAsRead_data();
    void controlsAsRead();
    void controlsWhereSeen_data();
    void controlsWhereSeen();
    void tabMovesFocusInDesignedOrder();
    void outputReadAfterClick_data();
    void outputReadAfterClick();
    void closesCleanlyWithBridgeOn();
    void countSetThroughEditableText_data();
    void countSetThroughEditableText();
    void closesCleanlyWhileTheRegistryStalls();

private:
    std::optional<AtspiNode> findApplication(qint64 processId) const;
    std::optional<AtspiNode> controlAt(QPoint point) const;
    std::optional<AtspiNode> focusedControl() const;
    std::optional<AtspiNode> nextFocusGained();
    static bool textBecomes(const AtspiNode &node, const QString &text);
    QString seenAs(const QString &control) const { return described(facts.control(control)); }
    QPoint pointOf(const QString &control) const { return facts.control(control).clickAt; }

    const ExpectedWindow facts = expectedWindow();
    AccessibilityBus bus;
    std::unique_ptr<AtspiEvents> focusEvents;
    std::unique_ptr<AtspiEvents> windowEvents;
    std::unique_ptr<AtspiEvents> showingEvents;
    std::unique_ptr<Desktop> desktop;
    bool onWayland = false;
    QProcess *program = nullptr;
    QString window;
    std::optional<AtspiNode> frame;
};

void TestAccessibility::initTestCase()
{
    QString error = bus.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The test and every program it starts take part in the bus's session, as the programs of a
    // desktop and its screen reader do. Without a display libatspi asks the session bus for the
    // accessibility bus, not the display the test was started from; Qt 6.4 would connect to a
    // bus named in AT_SPI_BUS_ADDRESS and then never register with it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.sessionAddress().toUtf8());
    qunsetenv("AT_SPI_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    QCOMPARE(atspi_init(), 0);

    // Registered before any program starts: a toolkit sends only the events someone listens to.
    focusEvents = std::make_unique<AtspiEvents>("object:state-changed:focused");
    windowEvents = std::make_unique<AtspiEvents>("window:activate");
    // What Orca speaks as a notification: the answer, said where the focus is.
    showingEvents = std::make_unique<AtspiEvents>("object:state-changed:showing");
    for (AtspiEvents *events : {focusEvents.get(), windowEvents.get(), showingEvents.get()}) {
        error = events->start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    onWayland = qEnvironmentVariable("CHESS_TEST_SESSION") == QStringLiteral("wayland");
    if (onWayland)
        desktop = std::make_unique<SwayDesktop>(QStringLiteral(CHESS_WLINPUT), 1);
    else
        desktop = std::make_unique<X11Desktop>(kScreenSize);
    error = desktop->start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestAccessibility::init()
{
    focusEvents->clear();
    windowEvents->clear();
    showingEvents->clear();
    program = desktop->launch(QStringLiteral(CHESS_PROGRAM));
    QVERIFY(program->waitForStarted(kWaitMs));
    window = desktop->waitForWindow(program->processId());
    QVERIFY(!window.isEmpty());
    QVERIFY(desktop->activate(window));

    const std::optional<AtspiNode> application = findApplication(program->processId());
    QVERIFY2(application, "the program did not register with the accessibility bus");
    std::vector<AtspiNode> windows = application->children();
    QCOMPARE(windows.size(), std::size_t(1));
    frame.emplace(std::move(windows.front()));
}

void TestAccessibility::cleanup()
{
    frame.reset();
    if (program)
        Desktop::stop(program);
    program = nullptr;
}

void TestAccessibility::cleanupTestCase()
{
    focusEvents.reset();
    windowEvents.reset();
    desktop.reset();
    atspi_exit();
}

// The program's application object, once the program has registered it with the bus.
std::optional<AtspiNode> TestAccessibility::findApplication(qint64 processId) const
{
    const QDeadlineTimer deadline(kWaitMs);
    do {
        pumpAtspi();
        const AtspiNode root(atspi_get_desktop(0));
        std::vector<AtspiNode> applications = root.children();
        const auto found = std::find_if(
            applications.begin(), applications.end(), [processId](const AtspiNode &application) {
                return application.processId() == processId;
            });
        if (found != applications.end())
            return std::move(*found);
        QThread::msleep(kPollMs);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

// The control a person sees at the point: the window's child that holds the innermost object
// there.
std::optional<AtspiNode> TestAccessibility::controlAt(QPoint point) const
{
    std::optional<AtspiNode> node = frame->at(point);
    while (node) {
        std::optional<AtspiNode> parent = node->parent();
        if (!parent)
            return std::nullopt;
        if (parent->isSameAs(*frame))
            return node;
        node = std::move(parent);
    }
    return std::nullopt;
}

std::optional<AtspiNode> TestAccessibility::focusedControl() const
{
    std::vector<AtspiNode> controls = frame->children();
    const auto found = std::find_if(controls.begin(), controls.end(),
        [](const AtspiNode &control) { return control.has(ATSPI_STATE_FOCUSED); });
    if (found == controls.end())
        return std::nullopt;
    return std::move(*found);
}

// Whether the object's text is the one given, or becomes it within the waiting time.
bool TestAccessibility::textBecomes(const AtspiNode &node, const QString &text)
{
    const QDeadlineTimer deadline(kWaitMs);
    while (node.text() != text) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

std::optional<AtspiNode> TestAccessibility::nextFocusGained()
{
    while (std::optional<HeardEvent> event = focusEvents->next(kWaitMs)) {
        if (event->detail == 1)
            return std::move(event->source);
    }
    return std::nullopt;
}

void TestAccessibility::windowAnnouncedByCaption()
{
    QCOMPARE(frame->role(), QStringLiteral("frame"));
    QCOMPARE(frame->name(), facts.caption);
    QVERIFY(frame->has(ATSPI_STATE_ACTIVE));

    // What Orca speaks as the window comes to the front. Qt's bridge (6.4.2) watches for a
    // window's activation only from when it has asked the registry who listens, and a busy
    // desktop may give a new window the front before that: its first activation goes untold.
    // The program has asked by the time it is registered, so the window is sent behind another
    // and brought back.
    QProcess *other = desktop->launch(QStringLiteral(CHESS_PROGRAM));
    {
        // Gone before the next test, whose clicks it would take.
        const auto closeOther = qScopeGuard([other] { Desktop::stop(other); });
        QVERIFY(other->waitForStarted(kWaitMs));
        const QString otherWindow = desktop->waitForWindow(other->processId());
        QVERIFY(!otherWindow.isEmpty());
        QVERIFY(desktop->activate(otherWindow));
        QVERIFY(desktop->activate(window));
    }

    // The other window may be told too; this window's own comes whatever the order.
    std::optional<HeardEvent> activated = windowEvents->next(kWaitMs);
    while (activated && !activated->source.isSameAs(*frame))
        activated = windowEvents->next(kWaitMs);
    QVERIFY2(activated, "no window:activate was heard from the window");
    QCOMPARE(activated->text, facts.caption);
}

void TestAccessibility::controlsInReadingOrder()
{
    // The order in which a screen reader's review walks the window.
    QStringList seen;
    for (const AtspiNode &control : frame->children())
        seen << control.describe();
    QStringList designed;
    for (const ExpectedControl &control : facts.controls)
        designed << described(control);
    QCOMPARE(seen, designed);
}

void TestAccessibility::controlsAsRead_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("statesSet");
    QTest::addColumn<QStringList>("statesClear");
    QTest::addColumn<QStringList>("labelledBy");
    QTest::addColumn<QString>("text");

    // Labels never take the focus. A single line: Qt's bridge never sets AT-SPI's
    // "single-line", only "multi-line" where a box has more. Only the boxes hold a text.
    for (const ExpectedControl &control : facts.controls) {
        const QStringList labelledBy = control.labelledBy.isEmpty()
            ? QStringList {}
            : QStringList {facts.control(control.labelledBy).text};
        QTest::newRow(qPrintable(control.name))
            << control.clickAt << control.atspiRole << control.accessibleName << control.description
            << control.atspiStates << control.atspiNotStates << labelledBy
            << control.value.value_or(kNoText);
    }
}

void TestAccessibility::controlsAsRead()
{
    QFETCH(QPoint, point);
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QStringList, statesSet);
    QFETCH(QStringList, statesClear);
    QFETCH(QStringList, labelledBy);
    QFETCH(QString, text);

    const std::optional<AtspiNode> control = controlAt(point);
    QVERIFY2(control, "nothing there");
    QCOMPARE(control->role(), role);
    QCOMPARE(control->name(), name);
    QCOMPARE(control->description(), description);
    const QStringList states = control->states();
    for (const QString &state : statesSet)
        QVERIFY2(states.contains(state), qPrintable(state + u' ' + states.join(u',')));
    for (const QString &state : statesClear)
        QVERIFY2(!states.contains(state), qPrintable(state + u' ' + states.join(u',')));
    QCOMPARE(control->labelledBy(), labelledBy);
    QCOMPARE(control->text().value_or(kNoText), text);
}

void TestAccessibility::controlsWhereSeen_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("place");

    for (const ExpectedControl &control : facts.controls)
        QTest::newRow(qPrintable(control.name)) << control.clickAt << control.place;
}

// Where a screen reader's mouse review, a magnifier and a braille display's routing find a
// control: its place on the screen.
void TestAccessibility::controlsWhereSeen()
{
    if (onWayland)
        QSKIP("Wayland: a client is not told where its window is on the screen, and Qt gives "
              "screen coordinates from the window's corner");
    QFETCH(QPoint, point);
    QFETCH(QRect, place);

    const std::optional<QRect> client = desktop->clientRect(window);
    QVERIFY(client);
    const std::optional<AtspiNode> control = controlAt(point);
    QVERIFY2(control, "nothing there");
    QCOMPARE(control->screenExtents().value_or(QRect()), place.translated(client->topLeft()));
}

void TestAccessibility::tabMovesFocusInDesignedOrder()
{
    // Once the state of the control focused at start says so, the event that told it has come
    // too, and is forgotten with the window's others.
    const QString first = seenAs(facts.focusAtStart);
    const QDeadlineTimer deadline(kWaitMs);
    std::optional<AtspiNode> focused = focusedControl();
    while ((!focused || focused->describe() != first) && !deadline.hasExpired()) {
        QThread::msleep(kPollMs);
        focused = focusedControl();
    }
    QVERIFY(focused);
    QCOMPARE(focused->describe(), first);
    focusEvents->clear();

    for (const QString &control : facts.tabOrder) {
        const QString next = seenAs(control);
        QVERIFY(desktop->keys({QStringLiteral("Tab")}));
        const std::optional<AtspiNode> gained = nextFocusGained();
        QVERIFY2(gained, qPrintable(QStringLiteral("no focus event on the way to ") + next));
        QCOMPARE(gained->describe(), next);
        focused = focusedControl();
        QVERIFY(focused);
        QVERIFY(focused->isSameAs(*gained));
    }
}

void TestAccessibility::outputReadAfterClick_data()
{
    addTypedCountRows();
}

void TestAccessibility::outputReadAfterClick()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    const QPoint countBoxAt = pointOf(QStringLiteral("Text2"));
    const std::optional<AtspiNode> countBox = controlAt(countBoxAt);
    const std::optional<AtspiNode> output = controlAt(pointOf(QStringLiteral("Text1(0)")));
    QVERIFY(countBox && output);

    QVERIFY(desktop->click(window, countBoxAt));
    if (!typed.isEmpty())
        QVERIFY(desktop->type(typed));
    // With a screen reader listening, Qt holds every key until the accessibility registry has
    // let it through, but not a click: the click waits until the box holds what was typed, as
    // a person waits to hear it echoed.
    QVERIFY(textBecomes(*countBox, typed));
    QVERIFY(desktop->click(window, pointOf(QStringLiteral("Command1(0)"))));

    // The answer replaces the statement when the click comes through; what it is, the
    // comparison tells.
    textBecomes(*output, shown);
    QCOMPARE(output->text().value_or(kNoText), shown);

    // A screen reader is told the last line, the sum or the prompt, by a notification shown
    // just then; the focus stays on the button.
    const QString lastLine = shown.section(QLatin1Char('\n'), -1);
    QString announced;
    while (std::optional<HeardEvent> event = showingEvents->next(kWaitMs)) {
        if (event->detail == 1 && event->source.role() == QStringLiteral("notification")) {
            announced = event->source.name();
            break;
        }
    }
    QCOMPARE(announced, lastLine);
    const std::optional<AtspiNode> focused = focusedControl();
    QVERIFY(focused);
    QCOMPARE(focused->describe(), seenAs(QStringLiteral("Command1(0)")));
}

void TestAccessibility::closesCleanlyWithBridgeOn()
{
    const QString failed = desktop->closeCleanly(program, window);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

// A screen reader, or any other client of the accessibility bus, may set the count box's text
// itself, through its editable text: the box holds two characters whatever it is given, as a
// paste leaves it, and the button lists what it holds.
void TestAccessibility::countSetThroughEditableText_data()
{
    QTest::addColumn<bool>("inserted");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("held");
    // A megabyte of UTF-16, what a count's digits repeated make.
    const auto megabyteOf
        = [](const char *digits) { return QString::fromLatin1(digits).repeated(1 << 18); };
    QTest::newRow("set, three digits") << false << QStringLiteral("650") << QStringLiteral("65");
    QTest::newRow("set, a megabyte") << false << megabyteOf("64") << QStringLiteral("64");
    QTest::newRow("inserted, a megabyte") << true << megabyteOf("99") << QStringLiteral("99");
}

void TestAccessibility::countSetThroughEditableText()
{
    QFETCH(bool, inserted);
    QFETCH(QString, given);
    QFETCH(QString, held);

    const std::optional<AtspiNode> countBox = controlAt(pointOf(QStringLiteral("Text2")));
    const std::optional<AtspiNode> output = controlAt(pointOf(QStringLiteral("Text1(0)")));
    QVERIFY(countBox && output);
    AtspiEditableText *editable = atspi_accessible_get_editable_text_iface(countBox->get());
    QVERIFY(editable);
    const auto unref = qScopeGuard([editable] { g_object_unref(editable); });
    GError *error = nullptr;
    const QByteArray text = given.toUtf8();
    // An insertion goes into an empty box.
    const bool done = inserted
        ? atspi_editable_text_set_text_contents(editable, "", &error) && !error
            && atspi_editable_text_insert_text(
                editable, 0, text.constData(), static_cast<gint>(given.size()), &error)
        : atspi_editable_text_set_text_contents(editable, text.constData(), &error);
    const GErrorPtr failure(error);
    QVERIFY2(done && !failure, failure ? failure->message : "refused");
    QVERIFY(textBecomes(*countBox, held));

    QVERIFY(desktop->click(window, pointOf(QStringLiteral("Command1(0)"))));
    const QString shown = shownAfterTyping(held);
    QVERIFY(!shown.isEmpty());
    textBecomes(*output, shown);
    QCOMPARE(output->text().value_or(kNoText), shown);
}

void TestAccessibility::closesCleanlyWhileTheRegistryStalls()
{
    // While a screen reader listens, Qt holds each key until the registry has said whether to
    // pass it on, and a program may be closed while the registry has not: on X11 the close key
    // itself is held so. The program must still end, and with nothing of its own left behind.
    const std::optional<qint64> registry = bus.registryProcessId();
    QVERIFY(registry);
    // Just after it starts, the program may still wait on an answer from the registry (Qt 6.4
    // waits up to 25 s); an answer from the program says that it waits no longer.
    QVERIFY(frame && frame->screenExtents());
    const Stalled stalled(*registry);
    // Qt 6.4's bridge asks the registry some things synchronously, each given up after D-Bus's
    // 25 s; the program's end has been seen to wait longer than one such call, so it is given
    // room for a few.
    constexpr int kRegistryCallMs = 25'000;
    const QString failed
        = desktop->closeCleanly(program, window, Desktop::kEndMs + 3 * kRegistryCallMs);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

QTEST_GUILESS_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
