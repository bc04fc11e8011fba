// SPDX-License-Identifier: MIT
#include "iveltrano.h"

#include "announcer.h"
#include "binarysumlisting.h"
#include "diagramdensity.h"
#include "pictures.h"
#include "qtdesign.h"
#include "u16view.h"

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

QWidget *createLabel(QWidget *window, const design::ControlRow &row)
{
    auto *label = new QLabel(toString(row.text), window);
    label->setAlignment(Qt::AlignCenter);
    if (row.fill) {
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, toColor(*row.fill));
        palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
        label->setPalette(palette);
    }
    return label;
}

QWidget *createCountBox(QWidget *window, const design::ControlRow & /*row*/)
{
    auto *box = new QLineEdit(window);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

QWidget *createButton(QWidget *window, const design::ControlRow &row)
{
    auto *button = new QPushButton(toString(row.text), window);
    // The window is a plain QWidget, so no button is its default and Enter in Text2 presses none.
    button->setAutoDefault(false);
    // Fusion paints a button as a gradient derived from the palette, not in the face colour
    // itself; the Windows style fills the face flat with QPalette::Button, as the design means.
    QStyle *flatFaceStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (flatFaceStyle) {
        // Parented after the button, so that the button is destroyed before its style.
        flatFaceStyle->setParent(window);
        button->setStyle(flatFaceStyle);
    }
    if (row.fill) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, toColor(*row.fill));
        button->setPalette(palette);
    }
    return button;
}

QWidget *createOutputBox(QWidget *window, const design::ControlRow &row)
{
    auto *box = new QPlainTextEdit(window);
    box->setReadOnly(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The sum line is up to 99 ones without a blank: it must break anywhere, not run off.
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setPlainText(toString(row.text));
    return box;
}

// The diagram is set once the picture has its place: the rendition depends on the density.
// The label scales it smoothly to its inside at the screen's density, and keeps that copy
// until the density changes: a rendition already of that size is shown as it is.
QWidget *createPicture(QWidget *window, const design::ControlRow &row)
{
    auto *picture = new QLabel(window);
    picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picture->setLineWidth(twips::toPixels(row.edgeTwips));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setScaledContents(true);
    picture->setFocusPolicy(Qt::StrongFocus);
    return picture;
}

// The widget that shows each control: what Qt alone says of it. Everything the design says is
// read from the control's row.
struct QtControl
{
    design::Control control;
    QWidget *(*create)(QWidget *window, const design::ControlRow &row);
};

constexpr std::array kQtControls {
    QtControl {design::Control::Label1Title, &createLabel},
    QtControl {design::Control::Label1Prompt, &createLabel},
    QtControl {design::Control::Text2, &createCountBox},
    QtControl {design::Control::Command1, &createButton},
    QtControl {design::Control::Text1, &createOutputBox},
    QtControl {design::Control::Picture1, &createPicture},
};
static_assert(design::oneEntryPerControlInOrder(kQtControls),
    "kQtControls must hold exactly one entry for every Control, in the order of the enum");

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
    announcer = new Announcer(this);
    load();
    centreOnScreen();
}

void IVeltrano::createControls()
{
    // Creation order is stacking order: Text2 must lie over the last pixel column of Label1(1).
    for (const QtControl &face : kQtControls) {
        const design::ControlRow &row = design::rowOf(face.control);
        QWidget *widget = face.create(this, row);
        widget->setObjectName(QString::fromStdU16String(design::designName(row.control)));
        widget->setGeometry(toQRect(row.rect));
        if (!row.accessibleName.empty())
            widget->setAccessibleName(toString(row.accessibleName));
        if (!row.accessibleDescription.empty())
            widget->setAccessibleDescription(toString(row.accessibleDescription));
        controls[design::indexOf(row.control)] = widget;
    }
    // Screen readers name a box by its label.
    for (const design::ControlRow &row : design::kControls) {
        if (row.labelledBy)
            control<QLabel>(*row.labelledBy)->setBuddy(control<QWidget>(row.control));
    }

    auto *command1 = control<QPushButton>(design::Control::Command1);
    connect(command1, &QPushButton::clicked, this, [this] {
        Command1_Click(static_cast<qint16>(design::rowOf(design::Control::Command1).name.index));
    });
    auto *picture1 = control<QLabel>(design::Control::Picture1);
    picture1->setPixmap(chessDiagram(devicePixelRatio()));
    picture1->installEventFilter(this);

    QWidget *previous = nullptr;
    for (const design::Control next : design::kTabOrder) {
        QWidget *widget = control<QWidget>(next);
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    control<QWidget>(design::kTabOrder.front())->setFocus();
}

void IVeltrano::load()
{
    control<QLineEdit>(design::Control::Text2)
        ->setMaxLength(static_cast<int>(listing::kCountTextMaxLength));
}

void IVeltrano::Command1_Click(qint16 index)
{
    if (index == 0)
        ListBinarySum();
}

void IVeltrano::ListBinarySum()
{
    // Replacing the whole text puts the caret, and so the view, at the first line.
    const QString count = control<QLineEdit>(design::Control::Text2)->text();
    const std::u16string answer = listing::binarySumListing(u16view(count));
    control<QPlainTextEdit>(design::Control::Text1)
        ->setPlainText(QString::fromStdU16String(answer));
    announcer->say(QStringView(listing::spokenLine(answer)).toString());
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
    // that density takes the place of the other before it would be scaled.
    if (event->type() == QEvent::Paint
        && watched == controls[design::indexOf(design::Control::Picture1)]) {
        auto *picture1 = control<QLabel>(design::Control::Picture1);
        const qreal density = picture1->devicePixelRatio();
        const int wanted = diagram_density::renditionFor(diagram_density::dpiOf(density)).scale;
        if (picture1->pixmap().devicePixelRatio() != wanted)
            picture1->setPixmap(chessDiagram(density));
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
