// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <utility>

// What a person does in the window, step by step, and what the boxes then hold: one table for
// every face (tests/cases/sequences.json; the browser's tests read it too). Each sequence starts
// on a window just opened. Keys are named as xdotool names them ("Return", "KP_Enter",
// "ctrl+v"); each face's driver presses them its own way.
struct SequenceStep
{
    enum class Kind {
        Click, // on the control named by `control`
        Type, // `text`, one character after another
        Keys, // `keys`, one after another
        Clipboard, // puts `text` on the clipboard
    };
    Kind kind;
    QString control;
    QString text;
    QStringList keys;
};

struct Sequence
{
    QString name;
    QList<SequenceStep> steps;
    // Each control named and the text it then holds, with "\n" line ends.
    QList<std::pair<QString, QString>> holds;
};

Q_DECLARE_METATYPE(Sequence)

// The table, its expectations written out from the window's facts and the typed counts; or an
// empty list, and why, when the file can't be read.
QList<Sequence> sequences(QString *whyEmpty = nullptr);

// The table as a test's data, in the column "sequence".
void addSequenceRows();
