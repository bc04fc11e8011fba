// SPDX-License-Identifier: MIT
// The program as a person meets it: its own X server, a window manager, real key presses and
// mouse clicks (XTEST, through xdotool) and the real clipboard (xclip).
//
// The program is this build's own unless CHESS_TEST_PROGRAM names another, which
// CHESS_TEST_LAUNCHER then starts: the Windows program under Wine answers the same cases. Where
// Wine behaves otherwise than Windows or Qt, the case says so and allows for that alone.
#include "colourprobes.h"
#include "expectedtexts.h"
#include "listingrules.h"
#include "typedcounts.h"
#include "xsession.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

namespace {

// Where a person clicks, in the window's client area.
constexpr QPoint kCountBox(140, 45);
constexpr QPoint kButton(228, 48);
constexpr QPoint kOutputBox(150, 200);

constexpr QSize kClientSize(561, 336);
constexpr QSize kScreenSize(1024, 768);
// The diagram inside Picture1's 2-pixel border, at 96 dots per inch.
constexpr QRect kDiagram(304 + 2, 72 + 2, 244, 250);
// At 192 dots per inch everything doubles, and the diagram is the one drawn at twice the size.
constexpr QSize kDenseClientSize(1122, 672);
constexpr QSize kDenseScreenSize(2048, 1536);
constexpr QRect kDenseDiagram(608 + 4, 144 + 4, 488, 500);
constexpr int kWaitMs = 5'000;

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

// The share of the picture's pixels that the screenshot shows at `at` within `tolerance` levels
// in every channel. Two JPEG decoders differ by a few levels at most; a picture stretched from
// another size differs around every edge.
double shareShownAsDrawn(const QImage &shot, QPoint at, const QImage &picture, int tolerance)
{
    qsizetype matching = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb shown = shot.pixel(at + QPoint(x, y));
            const QRgb drawn = picture.pixel(x, y);
            if (qAbs(qRed(shown) - qRed(drawn)) <= tolerance
                && qAbs(qGreen(shown) - qGreen(drawn)) <= tolerance
                && qAbs(qBlue(shown) - qBlue(drawn)) <= tolerance)
                ++matching;
        }
    }
    return double(matching) / double(picture.width() * picture.height());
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

    void statementAtStart();
    void typedCountsAreListed_data();
    void typedCountsAreListed();
    void thirdCharacterRefused();
    void pasteIsCut();
    void enterListsNothing();
    void tabToButtonThenSpaceLists();
    void outputBoxRefusesTyping();
    void centredUnderWindowManager();
    void centredWithoutWindowManager();
    void sizeFixedByHints();
    void onlyCloseAndMenuOffered();
    void captionAndIcon();
    void coloursOnScreen_data();
    void coloursOnScreen();
    void pictureAsDrawn();
    void denseScreen();
    void closeKeyEndsProgram();

private:
    bool startProgram(XSession &session, const QStringList &extraEnvironment = {});
    bool setWineDpi(const XSession &session, int dpi) const;
    void forgetDisplay() const;
    std::optional<QImage> screenshot(const XSession &session, QSize size) const;
    bool xdo(const QStringList &arguments) const;
    bool clickAt(QPoint point) const;
    bool setClipboard(const QString &text);
    std::optional<QString> clipboard() const;
    QString copyAllFrom(QPoint point);
    std::optional<QRect> clientRect(const XSession &session) const;

    XSession managed;
    QString programPath;
    QString launcher;
    bool underWine = false;
    QProcess *program = nullptr;
    QProcess *clipboardOwner = nullptr;
    QString window;
};

void TestRealDisplay::initTestCase()
{
    programPath = qEnvironmentVariable("CHESS_TEST_PROGRAM", QStringLiteral(CHESS_PROGRAM));
    launcher = qEnvironmentVariable("CHESS_TEST_LAUNCHER");
    underWine = QFileInfo(launcher).fileName() == QStringLiteral("wine");
    QVERIFY2(
        QFileInfo::exists(programPath), qPrintable(programPath + QStringLiteral(" is missing")));

    QString error = managed.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = managed.startWindowManager();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

bool TestRealDisplay::startProgram(XSession &session, const QStringList &extraEnvironment)
{
    program = launcher.isEmpty() ? session.launch(programPath, {}, extraEnvironment)
                                 : session.launch(launcher, {programPath}, extraEnvironment);
    if (!program->waitForStarted(kWaitMs))
        return false;
    // Waits for the window to be mapped, not for a guessed time.
    const auto found = session.run(QStringLiteral("timeout"),
        {QStringLiteral("10"), QStringLiteral("xdotool"), QStringLiteral("search"),
            QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
            QString::number(program->processId()), QStringLiteral("--name"),
            QStringLiteral("example\\.org")});
    if (!found)
        return false;
    window = QString::fromLatin1(found->split('\n').value(0));
    return !window.isEmpty();
}

void TestRealDisplay::init()
{
    QVERIFY(startProgram(managed));
    // Wine: IceWM does not activate a new Wine window, and refuses xdotool's request to; the
    // keyboard focus is given to it directly.
    QVERIFY(xdo({underWine ? QStringLiteral("windowfocus") : QStringLiteral("windowactivate"),
        QStringLiteral("--sync"), window}));
}

void TestRealDisplay::cleanup()
{
    if (clipboardOwner)
        XSession::stop(clipboardOwner);
    clipboardOwner = nullptr;
    if (program)
        XSession::stop(program);
    program = nullptr;
}

bool TestRealDisplay::xdo(const QStringList &arguments) const
{
    return managed.run(QStringLiteral("xdotool"), arguments).has_value();
}

bool TestRealDisplay::clickAt(QPoint point) const
{
    // No --sync: it waits for the pointer to move, forever when it is there already.
    return xdo({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
        QString::number(point.x()), QString::number(point.y()), QStringLiteral("click"),
        QStringLiteral("1")});
}

std::optional<QString> TestRealDisplay::clipboard() const
{
    const auto text = managed.run(QStringLiteral("xclip"),
        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), QStringLiteral("UTF8_STRING")});
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(*text);
}

bool TestRealDisplay::setClipboard(const QString &text)
{
    if (clipboardOwner)
        XSession::stop(clipboardOwner);
    // xclip owns the clipboard, in the foreground, until another client takes it.
    clipboardOwner = managed.launch(QStringLiteral("xclip"),
        {QStringLiteral("-quiet"), QStringLiteral("-i"), QStringLiteral("-selection"),
            QStringLiteral("clipboard")});
    if (!clipboardOwner->waitForStarted(kWaitMs))
        return false;
    clipboardOwner->write(text.toUtf8());
    // Nothing runs an event loop here: hand the text over before closing the pipe.
    if (!clipboardOwner->waitForBytesWritten(kWaitMs) && !text.isEmpty())
        return false;
    clipboardOwner->closeWriteChannel();
    const QDeadlineTimer deadline(kWaitMs);
    while (!deadline.hasExpired()) {
        if (clipboard() == text)
            return true;
        QThread::msleep(20);
    }
    return false;
}

// Selects all of a box with Ctrl+A and copies it with Ctrl+C. The copy takes the clipboard from
// our own xclip, which then exits: that tells a fresh copy from a stale one. The clipboard is
// only set anew when no xclip of ours holds it, since a paste may still be on its way to the
// program: replacing the text under it would paste the new text instead.
QString TestRealDisplay::copyAllFrom(QPoint point)
{
    QString notCopied = QStringLiteral("\u2042 not copied");
    const bool ours = clipboardOwner && clipboardOwner->state() == QProcess::Running;
    if (!ours && !setClipboard(notCopied))
        return notCopied;
    // Wine's edit control knows no Ctrl+A: select from the start to the end instead.
    const QStringList selectAll = underWine
        ? QStringList {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+shift+End")}
        : QStringList {QStringLiteral("ctrl+a")};
    if (!clickAt(point)
        || !xdo(QStringList {QStringLiteral("key")} + selectAll
            + QStringList {QStringLiteral("ctrl+c")})
        || !clipboardOwner->waitForFinished(kWaitMs))
        return notCopied;
    return clipboard().value_or(notCopied);
}

std::optional<QRect> TestRealDisplay::clientRect(const XSession &session) const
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

void TestRealDisplay::statementAtStart()
{
    QCOMPARE(copyAllFrom(kOutputBox), expected::kStatement);
}

void TestRealDisplay::typedCountsAreListed_data()
{
    addTypedCountRows();
}

void TestRealDisplay::typedCountsAreListed()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    QVERIFY(clickAt(kCountBox));
    if (!typed.isEmpty())
        QVERIFY(xdo({QStringLiteral("type"), QStringLiteral("--"), typed}));
    QVERIFY(clickAt(kButton));
    QCOMPARE(copyAllFrom(kOutputBox), shown);
}

void TestRealDisplay::thirdCharacterRefused()
{
    QVERIFY(clickAt(kCountBox));
    QVERIFY(xdo({QStringLiteral("type"), QStringLiteral("123")}));
    QCOMPARE(copyAllFrom(kCountBox), QStringLiteral("12"));
}

void TestRealDisplay::pasteIsCut()
{
    QVERIFY(setClipboard(QStringLiteral("4567")));
    QVERIFY(clickAt(kCountBox));
    QVERIFY(xdo({QStringLiteral("key"), QStringLiteral("ctrl+v")}));
    QCOMPARE(copyAllFrom(kCountBox), QStringLiteral("45"));
}

void TestRealDisplay::enterListsNothing()
{
    QVERIFY(clickAt(kCountBox));
    QVERIFY(xdo({QStringLiteral("type"), QStringLiteral("5")}));
    QVERIFY(xdo({QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("KP_Enter")}));
    QCOMPARE(copyAllFrom(kOutputBox), expected::kStatement);
}

void TestRealDisplay::tabToButtonThenSpaceLists()
{
    // The output box has the focus when the window opens.
    QVERIFY(xdo({QStringLiteral("key"), QStringLiteral("Tab")}));
    QVERIFY(xdo({QStringLiteral("type"), QStringLiteral("3")}));
    QVERIFY(xdo({QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("space")}));
    QCOMPARE(copyAllFrom(kOutputBox), expected::kListingOfThree);
}

void TestRealDisplay::outputBoxRefusesTyping()
{
    QVERIFY(setClipboard(QStringLiteral("pasted")));
    QVERIFY(clickAt(kOutputBox));
    QVERIFY(xdo({QStringLiteral("type"), QStringLiteral("abc")}));
    QVERIFY(xdo({QStringLiteral("key"), QStringLiteral("BackSpace"), QStringLiteral("Delete"),
        QStringLiteral("Return"), QStringLiteral("ctrl+v"), QStringLiteral("ctrl+x")}));
    QCOMPARE(copyAllFrom(kOutputBox), expected::kStatement);
}

void TestRealDisplay::centredUnderWindowManager()
{
    const auto client = clientRect(managed);
    QVERIFY(client);
    QCOMPARE(client->size(), kClientSize);

    const auto extents = managed.run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto workArea = managed.run(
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
    cleanup();
    forgetDisplay();
    const auto managedAgain = qScopeGuard([this] { forgetDisplay(); });
    XSession bare;
    const QString error = bare.start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(startProgram(bare));

    const auto client = clientRect(bare);
    QVERIFY(client);
    const QRect expectedClient = centredIn(QRect(QPoint(0, 0), kScreenSize), kClientSize);
    // Wine centres the whole window as Windows does, its caption and borders included, though
    // with no window manager nobody draws them: the client area sits lower by half of what the
    // caption adds above the bottom border.
    const int captionShift = underWine ? client->y() - expectedClient.y() : 0;
    QVERIFY2(captionShift >= 0 && captionShift <= 16,
        qPrintable(
            describe(*client) + QStringLiteral(" is not below ") + describe(expectedClient)));
    QVERIFY2(nearlyAt(client->topLeft() - QPoint(0, captionShift), expectedClient.topLeft())
            && client->size() == kClientSize,
        qPrintable(describe(*client) + QStringLiteral(" is not ") + describe(expectedClient)));
    XSession::stop(program);
    program = nullptr;
}

void TestRealDisplay::sizeFixedByHints()
{
    const auto hints = managed.run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS")});
    QVERIFY(hints);
    QVERIFY2(hints->contains("minimum size: 561 by 336"), hints->constData());
    QVERIFY2(hints->contains("maximum size: 561 by 336"), hints->constData());
}

void TestRealDisplay::onlyCloseAndMenuOffered()
{
    const auto hints = managed.run(QStringLiteral("xprop"),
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
    const auto name = managed.run(QStringLiteral("xprop"),
        {QStringLiteral("-id"), window, QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
    QVERIFY(name);
    QCOMPARE(QString::fromUtf8(name->trimmed()),
        QStringLiteral("_NET_WM_NAME = \"%1\"").arg(expected::kCaption));

    const auto icon = managed.run(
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
    QTest::addColumn<QString>("desktop");
    QTest::newRow("no desktop") << QString();
    // GNOME's settings bring a platform theme with a palette of its own; the designed colours
    // must hold against it.
    QTest::newRow("GNOME") << QStringLiteral("GNOME");
}

void TestRealDisplay::coloursOnScreen()
{
    QFETCH(QString, desktop);
    if (!desktop.isEmpty()) {
        XSession::stop(program);
        QVERIFY(startProgram(managed, {QStringLiteral("XDG_CURRENT_DESKTOP=") + desktop}));
    }

    // What the X server shows, not what the program believes it painted.
    QImage shot;
    const QDeadlineTimer deadline(kWaitMs);
    const QList<ColourProbe> probes = windowColourProbes();
    bool allMatch = false;
    QString mismatch;
    while (!allMatch && !deadline.hasExpired()) {
        const auto png = managed.run(
            QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
        QVERIFY(png);
        shot = QImage::fromData(*png, "PNG");
        QCOMPARE(shot.size(), kClientSize);
        allMatch = true;
        for (const ColourProbe &probe : probes) {
            const QRgb pixel = shot.pixel(probe.point);
            if (!matches(pixel, probe)) {
                allMatch = false;
                mismatch = QStringLiteral("%1: (%2, %3) is %4, not %5")
                               .arg(QLatin1StringView(probe.where))
                               .arg(probe.point.x())
                               .arg(probe.point.y())
                               .arg(QColor(pixel).name(), probe.colour.name());
                break;
            }
        }
        if (!allMatch)
            QThread::msleep(100); // the first paint may still be on its way
    }
    QVERIFY2(allMatch, qPrintable(mismatch));
}

std::optional<QImage> TestRealDisplay::screenshot(const XSession &session, QSize size) const
{
    // What the X server shows, not what the program believes it painted; the first paint may
    // still be on its way.
    const QDeadlineTimer deadline(kWaitMs);
    do {
        const auto png = session.run(
            QStringLiteral("import"), {QStringLiteral("-window"), window, QStringLiteral("png:-")});
        if (png) {
            QImage shot = QImage::fromData(*png, "PNG");
            if (shot.size() == size)
                return shot;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

void TestRealDisplay::pictureAsDrawn()
{
    QImage diagram(QStringLiteral(CHESS_RESOURCES_DIR "/chess-diagram.jpg"), "JPG");
    QCOMPARE(diagram.size(), kDiagram.size());
    double shown = 0;
    const QDeadlineTimer deadline(kWaitMs);
    while (shown < 0.99 && !deadline.hasExpired()) {
        const auto shot = screenshot(managed, kClientSize);
        QVERIFY(shot);
        shown = shareShownAsDrawn(*shot, kDiagram.topLeft(), diagram, 8);
    }
    QVERIFY2(shown >= 0.99, qPrintable(QString::number(shown)));
}

// The density Wine gives its programs, from its own registry in the test's prefix. Run on the
// display the program will use: the desktop process it starts stays bound to that display.
bool TestRealDisplay::setWineDpi(const XSession &session, int dpi) const
{
    return session
        .run(launcher,
            {QStringLiteral("reg"), QStringLiteral("add"),
                QStringLiteral("HKCU\\Control Panel\\Desktop"), QStringLiteral("/v"),
                QStringLiteral("LogPixels"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
                QStringLiteral("/d"), QString::number(dpi), QStringLiteral("/f")})
        .has_value();
}

// Wine: the programs of a prefix share one desktop process, which keeps the size and work area
// of the X display it first met. A case on a display of its own starts without it, and the
// cases after it too.
void TestRealDisplay::forgetDisplay() const
{
    if (underWine) {
        managed.run(QStringLiteral("wineserver"), {QStringLiteral("--kill")});
        managed.run(QStringLiteral("wineserver"), {QStringLiteral("--wait")});
    }
}

void TestRealDisplay::denseScreen()
{
    cleanup();
    forgetDisplay();
    const auto managedAgain = qScopeGuard([this] { forgetDisplay(); });
    XSession dense;
    QString error = dense.start(kDenseScreenSize);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = dense.startWindowManager();
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QStringList environment;
    if (underWine)
        QVERIFY(setWineDpi(dense, 192));
    else
        environment << QStringLiteral("QT_SCALE_FACTOR=2");
    const auto standardDpi = qScopeGuard([this, &dense] {
        if (underWine)
            setWineDpi(dense, 96);
    });
    QVERIFY(startProgram(dense, environment));

    const auto shot = screenshot(dense, kDenseClientSize);
    QVERIFY2(shot, "the window is not 1122 x 672");
    QImage diagram(QStringLiteral(CHESS_RESOURCES_DIR "/chess-diagram@2x.jpg"), "JPG");
    QCOMPARE(diagram.size(), kDenseDiagram.size());
    const double shown = shareShownAsDrawn(*shot, kDenseDiagram.topLeft(), diagram, 8);
    QVERIFY2(shown >= 0.99, qPrintable(QString::number(shown)));
    XSession::stop(program);
    program = nullptr;
}

void TestRealDisplay::closeKeyEndsProgram()
{
    // IceWM closes the active window on Alt+F4, as most desktops do.
    QVERIFY(xdo({QStringLiteral("key"), QStringLiteral("alt+F4")}));
    QVERIFY(program->waitForFinished(kWaitMs));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestRealDisplay)
#include "tst_realdisplay.moc"
