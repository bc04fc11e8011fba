// SPDX-License-Identifier: MIT
#include "iveltrano.h"

#include "binarysumlisting.h"
#include "pictures.h"
#include "qtdesign.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>

namespace design = iveltrano_design;

namespace {

constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

using qtdesign::toColor;
using qtdesign::toQRect;
using qtdesign::toString;

std::u16string_view viewOf(const QString &text)
{
    return {
        reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QLabel *createLabel(
    QWidget *parent, design::ControlName name, std::u16string_view text, QRect geometry)
{
    auto *label = new QLabel(toString(text), parent);
    label->setObjectName(qtdesign::objectName(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, toColor(design::kLabelBackground));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
    label->setPalette(palette);
    return label;
}

// Qt presents a plain top-level widget to screen readers as a client area (AT-SPI's "filler"),
// which they do not announce as a window: ours is a frame, named by its caption.
QAccessibleInterface *accessibleWindow(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(IVeltrano::staticMetaObject.className())
        && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

IVeltrano::IVeltrano(QWidget *parent)
    : QWidget(parent, kWindowFlags)
{
    // Qt keeps each factory once, however often it is installed.
    QAccessible::installFactory(accessibleWindow);
    setObjectName(toString(design::kFormName));
    setWindowTitle(toString(design::kCaption));
    setWindowIcon(hamburgerIcon());
    setFixedSize(qtdesign::toQSize(design::kClientSize));

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, toColor(design::kBackground));
    setPalette(palette);
    QFont font(
        toString(design::kFontFamily), design::kFontPointSize, QFont::Weight(design::kFontWeight));
    // Our texts are Cyrillic and Latin, which need no shaping. Skipping it drops only kerning,
    // which the designed look never had, and makes laying out a long listing several times
    // cheaper.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);

    createControls();
    load();
    centreOnScreen();
}

void IVeltrano::createControls()
{
    // Creation order is stacking order: Text2 must lie over the last pixel column of Label1(1).
    Label1[0] = createLabel(
        this, design::kLabel1TitleName, design::kLabel1TitleText, toQRect(design::kLabel1Title));
    Label1[1] = createLabel(
        this, design::kLabel1PromptName, design::kLabel1PromptText, toQRect(design::kLabel1Prompt));

    Text2 = new QLineEdit(this);
    Text2->setObjectName(qtdesign::objectName(design::kText2Name));
    // Screen readers name the box by its label.
    Label1[1]->setBuddy(Text2);
    Text2->setGeometry(toQRect(design::kText2));
    Text2->setAlignment(Qt::AlignCenter);

    Command1[0] = new QPushButton(toString(design::kCommand1Caption), this);
    Command1[0]->setObjectName(qtdesign::objectName(design::kCommand1Name));
    Command1[0]->setGeometry(toQRect(design::kCommand1));
    // The window is a plain QWidget, so no button is its default and Enter in Text2 presses none.
    Command1[0]->setAutoDefault(false);
    // Fusion paints a button as a gradient derived from the palette, not in the face colour
    // itself; the Windows style fills the face flat with QPalette::Button, as the design means.
    QStyle *flatFaceStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (flatFaceStyle) {
        // Parented after the button, so that the button is destroyed before its style.
        flatFaceStyle->setParent(this);
        Command1[0]->setStyle(flatFaceStyle);
    }
    QPalette buttonPalette = Command1[0]->palette();
    buttonPalette.setColor(QPalette::Button, toColor(design::kButtonFace));
    Command1[0]->setPalette(buttonPalette);
    for (std::size_t index = 0; index < Command1.size(); ++index) {
        connect(Command1[index], &QPushButton::clicked, this,
            [this, index] { Command1_Click(static_cast<qint16>(index)); });
    }

    Text1[0] = new QPlainTextEdit(this);
    Text1[0]->setObjectName(qtdesign::objectName(design::kText1Name));
    Text1[0]->setAccessibleName(toString(design::kText1AccessibleName));
    Text1[0]->setGeometry(toQRect(design::kText1));
    Text1[0]->setReadOnly(true);
    Text1[0]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1[0]->setTabChangesFocus(true);
    Text1[0]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1[0]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1[0]->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The sum line is up to 99 ones without a blank: it must break anywhere, not run off.
    Text1[0]->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Text1[0]->setPlainText(toString(design::kTaskStatement));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(qtdesign::objectName(design::kPicture1Name));
    Picture1->setAccessibleName(toString(design::kPicture1AccessibleName));
    Picture1->setAccessibleDescription(toString(design::kPicture1AccessibleDescription));
    Picture1->setGeometry(toQRect(design::kPicture1));
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(twips::toPixels(design::kPictureBorderTwips));
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setPixmap(chessDiagram(devicePixelRatio()));
    Picture1->installEventFilter(this);
    Picture1->setFocusPolicy(Qt::StrongFocus);

    QWidget *previous = nullptr;
    for (const design::Control control : design::kTabOrder) {
        QWidget *next = widgetFor(control);
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
    widgetFor(design::kTabOrder.front())->setFocus();
}

QWidget *IVeltrano::widgetFor(iveltrano_design::Control control) const
{
    switch (control) {
    case design::Control::Label1Title:
        return Label1[0];
    case design::Control::Label1Prompt:
        return Label1[1];
    case design::Control::Text2:
        return Text2;
    case design::Control::Command1:
        return Command1[0];
    case design::Control::Text1:
        return Text1[0];
    case design::Control::Picture1:
        return Picture1;
    }
    return nullptr;
}

void IVeltrano::load()
{
    Text2->setMaxLength(static_cast<int>(listing::kCountTextMaxLength));
}

void IVeltrano::Command1_Click(qint16 index)
{
    if (index == 0)
        ListBinarySum();
}

void IVeltrano::ListBinarySum()
{
    // Replacing the whole text puts the caret, and so the view, at the first line.
    const QString count = Text2->text();
    Text1[0]->setPlainText(QString::fromStdU16String(listing::binarySumListing(viewOf(count))));
}

void IVeltrano::centreOnScreen()
{
    // A Wayland client has no say in its place: the compositor puts every window where it
    // will, and Qt would only pretend to move it.
    if (QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")))
        return;
    const QScreen *target = screen();
    if (!target)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(target->availableGeometry().center());
    move(frame.topLeft());
}

bool IVeltrano::eventFilter(QObject *watched, QEvent *event)
{
    // A window moved to a screen of another density is painted anew: the diagram drawn for
    // that density takes the place of the other before it would be stretched.
    if (watched == Picture1 && event->type() == QEvent::Paint) {
        const qreal wanted = diagramPixelRatio(Picture1->devicePixelRatio());
        if (Picture1->pixmap().devicePixelRatio() != wanted)
            Picture1->setPixmap(chessDiagram(wanted));
    }
    return QWidget::eventFilter(watched, event);
}

void IVeltrano::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    centreByFrameOnceKnown();
}

void IVeltrano::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    centreByFrameOnceKnown();
}

void IVeltrano::centreByFrameOnceKnown()
{
    // Until the window is mapped its frame is unknown, so it was centred by its client area.
    // A window manager adds its frame later and then moves the window: centre once more by
    // the frame it really has. With no frame at all the first centring already stands.
    if (!centredByFrame && isVisible() && frameGeometry().size() != size()) {
        centredByFrame = true;
        centreOnScreen();
    }
}
