// SPDX-License-Identifier: MIT
#include "applicationsetup.h"
#include "expectedwindow.h"
#include "iveltrano.h"
#include "sequences.h"
#include "typedcounts.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>
#include <optional>

namespace {

// QTest::keyClicks cannot type characters outside Latin-1 on this Qt; send each one with its
// text as a keyboard would.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A key by the name xdotool gives it, with the modifiers before it: "ctrl+v", "KP_Enter".
std::optional<QKeyCombination> keyNamed(const QString &name)
{
    static const QHash<QString, QKeyCombination> named {
        {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("KP_Enter"), Qt::KeypadModifier | Qt::Key_Enter},
        {QStringLiteral("Tab"), Qt::Key_Tab},
        {QStringLiteral("space"), Qt::Key_Space},
        {QStringLiteral("BackSpace"), Qt::Key_Backspace},
        {QStringLiteral("Delete"), Qt::Key_Delete},
        {QStringLiteral("Home"), Qt::Key_Home},
        {QStringLiteral("End"), Qt::Key_End},
    };
    QStringList parts = name.split(u'+');
    const QString last = parts.takeLast();
    Qt::KeyboardModifiers modifiers;
    for (const QString &modifier : parts) {
        if (modifier == QStringLiteral("ctrl"))
            modifiers |= Qt::ControlModifier;
        else if (modifier == QStringLiteral("shift"))
            modifiers |= Qt::ShiftModifier;
        else
            return std::nullopt;
    }
    if (last.size() == 1 && last.at(0).isLower() && last.at(0).unicode() < 0x80)
        return QKeyCombination(modifiers, Qt::Key(Qt::Key_A + (last.at(0).unicode() - u'a')));
    const auto found = named.constFind(last);
    if (found == named.constEnd())
        return std::nullopt;
    return QKeyCombination(modifiers | found->keyboardModifiers(), found->key());
}

} // namespace

class TestIVeltrano : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsStandWhereDesigned_data();
    void controlsStandWhereDesigned();
    void windowIsFixedAndCentred();
    void windowDecorationsAndCaption();
    void coloursOnScreen_data();
    void coloursOnScreen();
    void everyControlUsesTheWindowFont();
    void startsWithTheFocusDesigned();
    void tabOrder();
    void whatAPersonDoes_data();
    void whatAPersonDoes();
    void countBoxCentresItsText();
    void megabytePasteLeavesTwo();
    void thousandClicksLeaveOneListing();
    void clickListsOrPrompts_data();
    void clickListsOrPrompts();
    void onlyMemberZeroLists();
    void outputBoxCopiesAndSelects();
    void longListingWrapsAndShowsTop();
    void pictureFramedAtNaturalSize();
    void screenReadersNameEveryPart_data();
    void screenReadersNameEveryPart();
    void screenReadersMeetAWindow();
    void closingEndsTheProgram();

private:
    template<typename T>
    T *part(const QString &name) const
    {
        auto *found = window->findChild<T *>(name);
        if (!found)
            qFatal("no %s in the window", qPrintable(name));
        return found;
    }
    QPlainTextEdit *output() const { return part<QPlainTextEdit>(QStringLiteral("Text1(0)")); }
    QLineEdit *countBox() const { return part<QLineEdit>(QStringLiteral("Text2")); }
    QPushButton *button() const { return part<QPushButton>(QStringLiteral("Command1(0)")); }
    void enterCount(const QString &text) const;
    void clickOn(const QString &name) const;
    QString textOf(const QString &name) const;

    const ExpectedWindow facts = expectedWindow();
    const QString statement = facts.statement();
    const QString listingOfThree = shownAfterTyping(QStringLiteral("3"));
    std::unique_ptr<IVeltrano> window;
};

void TestIVeltrano::initTestCase()
{
    // As the program starts: its windows take the application's icon.
    setUpApplication();
    QVERIFY(!listingOfThree.isEmpty());
}

void TestIVeltrano::init()
{
    QGuiApplication::clipboard()->clear();
    window = std::make_unique<IVeltrano>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestIVeltrano::cleanup()
{
    window.reset();
}

void TestIVeltrano::enterCount(const QString &text) const
{
    countBox()->clear();
    typeText(countBox(), text);
}

// A click where a person makes it: a box takes it on its viewport, inside the frame.
void TestIVeltrano::clickOn(const QString &name) const
{
    auto *control = part<QWidget>(name);
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(control))
        control = scrolled->viewport();
    QTest::mouseClick(control, Qt::LeftButton);
}

QString TestIVeltrano::textOf(const QString &name) const
{
    auto *control = part<QWidget>(name);
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *box = qobject_cast<QPlainTextEdit *>(control))
        return box->toPlainText();
    qFatal("%s holds no text", qPrintable(name));
}

void TestIVeltrano::controlsStandWhereDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");

    for (const ExpectedControl &control : facts.controls)
        QTest::newRow(qPrintable(control.name)) << control.name << control.place;
}

void TestIVeltrano::controlsStandWhereDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QCOMPARE(part<QWidget>(name)->geometry(), geometry);
}

void TestIVeltrano::windowIsFixedAndCentred()
{
    QCOMPARE(window->size(), facts.clientSize);
    QCOMPARE(window->minimumSize(), facts.clientSize);
    QCOMPARE(window->maximumSize(), facts.clientSize);

    const QRect available = window->screen()->availableGeometry();
    const QPoint offset = window->frameGeometry().center() - available.center();
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
        qPrintable(QStringLiteral("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
}

void TestIVeltrano::windowDecorationsAndCaption()
{
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QCOMPARE(window->windowTitle(), facts.caption);
    QVERIFY(window->windowIcon().availableSizes().contains(QSize(32, 32)));

    for (const QString &label : {QStringLiteral("Label1(0)"), QStringLiteral("Label1(1)")})
        QCOMPARE(part<QLabel>(label)->text(), facts.control(label).text);
    QCOMPARE(button()->text(), facts.control(QStringLiteral("Command1(0)")).text);
}

void TestIVeltrano::coloursOnScreen_data()
{
    QTest::addColumn<ColourProbe>("probe");
    for (const ColourProbe &probe : facts.colourProbes)
        QTest::newRow(qPrintable(probe.where)) << probe;
}

void TestIVeltrano::coloursOnScreen()
{
    QFETCH(ColourProbe, probe);
    const QImage shot = window->grab().toImage();
    QCOMPARE(shot.size(), facts.clientSize);
    const QRgb pixel = shot.pixel(probe.point);
    QVERIFY2(matches(pixel, probe),
        qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                       .arg(probe.point.x())
                       .arg(probe.point.y())
                       .arg(QColor(pixel).name(), QColor(probe.colour).name())));
}

void TestIVeltrano::everyControlUsesTheWindowFont()
{
    const QFont font = window->font();
    const QFontInfo resolved(font);
    // Liberation Serif is the metric twin of Times New Roman where the original is missing.
    QVERIFY2(QStringList({"Times New Roman", "Liberation Serif"}).contains(resolved.family()),
        qPrintable(resolved.family()));
    QVERIFY(QFontDatabase::writingSystems(resolved.family()).contains(QFontDatabase::Cyrillic));
    QCOMPARE(font.pointSize(), facts.fontPointSize);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());

    for (const char *name : {"Label1(0)", "Label1(1)", "Text2", "Command1(0)", "Text1(0)"})
        QCOMPARE(part<QWidget>(QLatin1StringView(name))->font(), font);
}

void TestIVeltrano::startsWithTheFocusDesigned()
{
    QCOMPARE(QApplication::focusWidget(), part<QWidget>(facts.focusAtStart));
}

void TestIVeltrano::tabOrder()
{
    for (const QString &next : facts.tabOrder) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(
        QApplication::focusWidget()->objectName(), facts.tabOrder.at(facts.tabOrder.size() - 2));

    for (const char *label : {"Label1(0)", "Label1(1)"})
        QCOMPARE(part<QWidget>(QLatin1StringView(label))->focusPolicy(), Qt::NoFocus);
}

void TestIVeltrano::whatAPersonDoes_data()
{
    addSequenceRows();
}

void TestIVeltrano::whatAPersonDoes()
{
    QFETCH(Sequence, sequence);
    for (const SequenceStep &step : sequence.steps) {
        switch (step.kind) {
        case SequenceStep::Kind::Click:
            clickOn(step.control);
            break;
        case SequenceStep::Kind::Type:
            typeText(QApplication::focusWidget(), step.text);
            break;
        case SequenceStep::Kind::Keys:
            for (const QString &name : step.keys) {
                const std::optional<QKeyCombination> key = keyNamed(name);
                QVERIFY2(key, qPrintable(QStringLiteral("no key ") + name));
                QTest::keyClick(QApplication::focusWidget(), key->key(), key->keyboardModifiers());
            }
            break;
        case SequenceStep::Kind::Clipboard:
            QGuiApplication::clipboard()->setText(step.text);
            break;
        }
    }
    for (const auto &[control, text] : sequence.holds)
        QCOMPARE(textOf(control), text);
}

void TestIVeltrano::countBoxCentresItsText()
{
    QCOMPARE(countBox()->alignment(), Qt::AlignCenter);
}

void TestIVeltrano::megabytePasteLeavesTwo()
{
    // The window answers the next click at once, with the two digits kept.
    QGuiApplication::clipboard()->setText(QString(1'000'000, u'9'));
    countBox()->setFocus();
    QTest::keyClick(countBox(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(countBox()->text(), QStringLiteral("99"));
    QTest::mouseClick(button(), Qt::LeftButton);
    QVERIFY(output()->toPlainText().endsWith(QString(99, u'1')));
}

void TestIVeltrano::thousandClicksLeaveOneListing()
{
    enterCount(QStringLiteral("99"));
    QTest::mouseClick(button(), Qt::LeftButton);
    const QString first = output()->toPlainText();
    QCOMPARE(first.count(u'\n'), 99);
    for (int click = 0; click < 1000; ++click)
        QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(output()->toPlainText(), first);
}

void TestIVeltrano::clickListsOrPrompts_data()
{
    addTypedCountRows();
}

void TestIVeltrano::clickListsOrPrompts()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    enterCount(typed);
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(output()->toPlainText(), shown);
    QCOMPARE(countBox()->text(), typed);

    // Nothing accumulates: a second click gives the same text.
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(output()->toPlainText(), shown);
}

void TestIVeltrano::onlyMemberZeroLists()
{
    enterCount(QStringLiteral("3"));
    window->Command1_Click(1);
    QCOMPARE(output()->toPlainText(), statement);
    window->Command1_Click(0);
    QCOMPARE(output()->toPlainText(), listingOfThree);
}

void TestIVeltrano::outputBoxCopiesAndSelects()
{
    output()->setFocus();
    QTest::keyClick(output(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(output(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), statement);

    // Keyboard selection moves within the text, as it would in any read-only document.
    QTest::keyClick(output(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(output(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(output(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(output()->textCursor().selectedText(), QStringLiteral("Ша"));
}

void TestIVeltrano::longListingWrapsAndShowsTop()
{
    QScrollBar *vertical = output()->verticalScrollBar();
    enterCount(QStringLiteral("99"));
    QTest::mouseClick(button(), Qt::LeftButton);
    QVERIFY(vertical->maximum() > 0);
    QCOMPARE(vertical->value(), 0);

    // Scrolled to the end, a new listing still opens at its first line.
    vertical->setValue(vertical->maximum());
    output()->moveCursor(QTextCursor::End);
    QTest::mouseClick(button(), Qt::LeftButton);
    QCOMPARE(vertical->value(), 0);
    QCOMPARE(output()->textCursor().position(), 0);

    QVERIFY(vertical->isVisible());
    QVERIFY(!output()->horizontalScrollBar()->isVisible());
    QCOMPARE(output()->horizontalScrollBar()->maximum(), 0);
    // The 99 ones have no blank to break at, yet they wrap inside the box.
    const QTextBlock sum = output()->document()->lastBlock();
    QCOMPARE(sum.text(), QStringLiteral("Сума в двоичен вид: ") + QString(99, u'1'));
    QVERIFY(sum.layout()->lineCount() > 1);
    QVERIFY(output()->document()->blockCount() == 100);

    // Even a one-line text keeps the vertical scroll bar.
    enterCount(QString());
    QTest::mouseClick(button(), Qt::LeftButton);
    QVERIFY(vertical->isVisible());
}

void TestIVeltrano::pictureFramedAtNaturalSize()
{
    auto *picture = part<QLabel>(QStringLiteral("Picture1"));
    QCOMPARE(picture->pixmap().size(), facts.diagram.size());
    QCOMPARE(picture->frameWidth(), facts.pictureFrameWidth);
    QCOMPARE(picture->contentsRect(),
        facts.diagram.translated(-facts.control(QStringLiteral("Picture1")).place.topLeft()));
    QCOMPARE(picture->frameShadow(), QFrame::Sunken);
    QVERIFY(picture->focusPolicy() & Qt::TabFocus);
}

void TestIVeltrano::screenReadersNameEveryPart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");

    for (const ExpectedControl &control : facts.controls) {
        QTest::newRow(qPrintable(control.name))
            << control.name << control.accessibleName << control.description;
    }
}

void TestIVeltrano::screenReadersNameEveryPart()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(part<QWidget>(name));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    QCOMPARE(accessible->text(QAccessible::Description), description);
}

void TestIVeltrano::screenReadersMeetAWindow()
{
    // A frame named by its caption, as screen readers announce a window, not a bare client area.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window.get());
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Window);
    QCOMPARE(accessible->text(QAccessible::Name), facts.caption);
    QCOMPARE(accessible->childCount(), facts.controls.size());
}

void TestIVeltrano::closingEndsTheProgram()
{
    // The event loop runs here as in the program: closing its only window must end it, with 0.
    QMetaObject::invokeMethod(window.get(), "close", Qt::QueuedConnection);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestIVeltrano)
#include "tst_iveltrano.moc"
