// SPDX-License-Identifier: MIT
#pragma once

#include "iveltranodesign.h"

#include <QWidget>
#include <array>

class Announcer;

// The program's one window. It opens with the task statement in Text1(0). A click of
// Command1(0) reaches ListBinarySum(), which hands the count typed into Text2 to the listing
// core and replaces the whole text of Text1(0) with the answer, whose last line a screen reader
// then speaks wherever the focus is. Nothing else runs our code: typing, focus and scrolling
// are the widgets' own.
//
// Text1, Label1 and Command1 are control groups: their members keep the indices they were
// designed with, and a click reports the index of the member that was clicked.
class IVeltrano : public QWidget
{
    Q_OBJECT

public:
    explicit IVeltrano(QWidget *parent = nullptr);

    // The click of a member of Command1; only member 0 exists, and only it lists.
    void Command1_Click(qint16 index);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void createControls();
    // A control as the widget type it was created as.
    template<typename Widget>
    Widget *control(iveltrano_design::Control which) const
    {
        return qobject_cast<Widget *>(controls[iveltrano_design::indexOf(which)]);
    }
    void load();
    void ListBinarySum();
    void centreOnScreen();
    void centreByFrameOnceKnown();

    // Every control, by the design's Control; owned by the window as their parent.
    std::array<QWidget *, iveltrano_design::kControlCount> controls {};

    // Owned by the window as its parent.
    Announcer *announcer = nullptr;

    bool centredByFrame = false;
};
