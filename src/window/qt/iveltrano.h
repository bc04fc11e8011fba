// SPDX-License-Identifier: MIT
#pragma once

#include "iveltranodesign.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The program's one window. It opens with the task statement in Text1(0). A click of
// Command1(0) reaches ListBinarySum(), which hands the count typed into Text2 to the listing
// core and replaces the whole text of Text1(0) with the answer. Nothing else runs our code:
// typing, focus and scrolling are the widgets' own.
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
    QWidget *widgetFor(iveltrano_design::Control control) const;
    void load();
    void ListBinarySum();
    void centreOnScreen();
    void centreByFrameOnceKnown();

    std::array<QLabel *, 2> Label1 {};
    QLineEdit *Text2 = nullptr;
    std::array<QPushButton *, 1> Command1 {};
    std::array<QPlainTextEdit *, 1> Text1 {};
    QLabel *Picture1 = nullptr;

    bool centredByFrame = false;
};
