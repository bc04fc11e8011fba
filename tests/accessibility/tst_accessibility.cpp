// SPDX-License-Identifier: MIT
// The real program as a screen reader meets it: Orca reads a program through AT-SPI, and so does
// this test, through libatspi, on a session bus of its own with the screen reader's flag raised,
// while a person's real keys and clicks drive the program. By default on an X server with a
// window manager (Xvfb, IceWM, xdotool); with CHESS_TEST_SESSION=wayland on a Wayland compositor
// (sway, with our virtual keyboard and mouse).
//
// The expected names are the texts a person sees beside each control, written out by hand; the
// expected output is the test support's, never the program's own.
#include "accessibilitybus.h"
#include "atspievents.h"
#include "atspinode.h"
#include "expectedtexts.h"
#include "swaydesktop.h"
#include "typedcounts.h"
#include "x11desktop.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>
#include <algorithm>

namespace {

constexpr int kWaitMs = 5'000;
constexpr int kPollMs = 20;
constexpr QSize kScreenSize(1024, 768);

// Where a person sees each control, in the window's client area.
constexpr QPoint kTitle(300, 12);
constexpr QPoint kPrompt(60, 45);
constexpr QPoint kCountBox(140, 45);
constexpr QPoint kButton(228, 48);
constexpr QPoint kOutputBox(150, 200);
constexpr QPoint kPicture(400, 200);

// What a screen reader names each control by.
const QString kTitleText = QStringLiteral("Информатика - шах, сума в двоичен вид");
const QString kPromptText = QStringLiteral("Клетка - номер");
const QString kButtonCaption = QStringLiteral("Въведи");
const QString kOutputBoxName = QStringLiteral("Условие и резултат");
const QString kPictureName = QStringLiteral("Шахматна диаграма");
const QString kPictureDescription
    = QStringLiteral("Черният цар е на c8, бяла пешка на c7, белият цар на d6.");

// An object without the Text interface reads as this; no text a control holds is.
const QString kNoText = QStringLiteral("\u2042 no text");

QString described(const QString &role, const QString &name)
{
    return role + QStringLiteral(" \u00ab") + name + QStringLiteral("\u00bb");
}

const QString kCountBoxSeen = described(QStringLiteral("text"), kPromptText);
const QString kButtonSeen = described(QStringLiteral("push button"), kButtonCaption);
const QString kOutputBoxSeen = described(QStringLiteral("text"), kOutputBoxName);
const QString kPictureSeen = described(QStringLiteral("image"), kPictureName);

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

private:
    std::optional<AtspiNode> findApplication(qint64 processId) const;
    std::optional<AtspiNode> controlAt(QPoint point) const;
    std::optional<AtspiNode> focusedControl() const;
    std::optional<AtspiNode> nextFocusGained();
    static bool textBecomes(const AtspiNode &node, const QString &text);

    AccessibilityBus bus;
    std::unique_ptr<AtspiEvents> focusEvents;
    std::unique_ptr<AtspiEvents> windowEvents;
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
    for (AtspiEvents *events : {focusEvents.get(), windowEvents.get()}) {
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
    QCOMPARE(frame->name(), expected::kCaption);
    QVERIFY(frame->has(ATSPI_STATE_ACTIVE));

    // What Orca speaks as the window comes to the front.
    std::optional<HeardEvent> activated = windowEvents->next(kWaitMs);
    QVERIFY2(activated, "no window:activate was heard");
    QVERIFY2(activated->source.isSameAs(*frame), qPrintable(activated->source.describe()));
    QCOMPARE(activated->text, expected::kCaption);
}

void TestAccessibility::controlsInReadingOrder()
{
    // The order in which a screen reader's review walks the window.
    QStringList seen;
    for (const AtspiNode &control : frame->children())
        seen << control.describe();
    const QStringList designed {described(QStringLiteral("label"), kTitleText),
        described(QStringLiteral("label"), kPromptText), kCountBoxSeen, kButtonSeen, kOutputBoxSeen,
        kPictureSeen};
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

    const QString label = QStringLiteral("label");
    const QString text = QStringLiteral("text");
    const QString editable = QStringLiteral("editable");
    const QString focusable = QStringLiteral("focusable");
    const QString multiLine = QStringLiteral("multi-line");
    const QString readOnly = QStringLiteral("read-only");
    const QString showing = QStringLiteral("showing");

    // Labels never take the focus.
    QTest::newRow("Label1(0), the title")
        << kTitle << label << kTitleText << QString() << QStringList {showing}
        << QStringList {focusable, editable} << QStringList {} << kNoText;
    QTest::newRow("Label1(1), the prompt")
        << kPrompt << label << kPromptText << QString() << QStringList {showing}
        << QStringList {focusable, editable} << QStringList {} << kNoText;
    // A single line: Qt's bridge never sets AT-SPI's "single-line", only "multi-line" where a
    // box has more.
    QTest::newRow("Text2, named by its label")
        << kCountBox << text << kPromptText << QString()
        << QStringList {editable, focusable, showing} << QStringList {multiLine, readOnly}
        << QStringList {kPromptText} << QString();
    QTest::newRow("Command1(0)") << kButton << QStringLiteral("push button") << kButtonCaption
                                 << QString() << QStringList {focusable, showing}
                                 << QStringList {editable} << QStringList {} << kNoText;
    QTest::newRow("Text1(0), read-only")
        << kOutputBox << text << kOutputBoxName << QString()
        << QStringList {focusable, multiLine, readOnly, showing} << QStringList {editable}
        << QStringList {} << expected::kStatement;
    QTest::newRow("Picture1") << kPicture << QStringLiteral("image") << kPictureName
                              << kPictureDescription << QStringList {focusable, showing}
                              << QStringList {editable} << QStringList {} << kNoText;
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

    // Each control's place in the window's client area, in pixels at 96 dots per inch.
    QTest::newRow("Label1(0)") << kTitle << QRect(160, 0, 289, 25);
    QTest::newRow("Label1(1)") << kPrompt << QRect(0, 32, 121, 25);
    QTest::newRow("Text2") << kCountBox << QRect(120, 32, 41, 27);
    QTest::newRow("Command1(0)") << kButton << QRect(168, 32, 121, 33);
    QTest::newRow("Text1(0)") << kOutputBox << QRect(8, 72, 289, 257);
    QTest::newRow("Picture1") << kPicture << QRect(304, 72, 248, 254);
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
    // The output box has the focus when the window opens. Once its state says so, the event
    // that told it has come too, and is forgotten with the window's others.
    const QDeadlineTimer deadline(kWaitMs);
    std::optional<AtspiNode> focused = focusedControl();
    while ((!focused || focused->describe() != kOutputBoxSeen) && !deadline.hasExpired()) {
        QThread::msleep(kPollMs);
        focused = focusedControl();
    }
    QVERIFY(focused);
    QCOMPARE(focused->describe(), kOutputBoxSeen);
    focusEvents->clear();

    for (const QString &next : {kCountBoxSeen, kButtonSeen, kPictureSeen, kOutputBoxSeen}) {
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

    const std::optional<AtspiNode> countBox = controlAt(kCountBox);
    const std::optional<AtspiNode> output = controlAt(kOutputBox);
    QVERIFY(countBox && output);

    QVERIFY(desktop->click(window, kCountBox));
    if (!typed.isEmpty())
        QVERIFY(desktop->type(typed));
    // With a screen reader listening, Qt holds every key until the accessibility registry has
    // let it through, but not a click: the click waits until the box holds what was typed, as
    // a person waits to hear it echoed.
    QVERIFY(textBecomes(*countBox, typed));
    QVERIFY(desktop->click(window, kButton));

    // The answer replaces the statement when the click comes through; what it is, the
    // comparison tells.
    textBecomes(*output, shown);
    QCOMPARE(output->text().value_or(kNoText), shown);
}

void TestAccessibility::closesCleanlyWithBridgeOn()
{
    QVERIFY(desktop->close(window));
    QVERIFY(program->waitForFinished(kWaitMs));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    // What the program said on its way out tells why it failed (a sanitizer's report).
    QVERIFY2(program->exitCode() == 0, program->readAllStandardError().right(4000).constData());
}

QTEST_GUILESS_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
