// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Speaks a line to a screen reader, politely, without moving the focus and without anything
// a sighted user sees. From Qt 6.8 it is the accessibility bridge's own announcement
// (QAccessibleAnnouncementEvent, new in 6.8). The bridge of earlier Qt has none (Qt 6.4.2 in
// Debian 12): there the line is an unseen notification of the window's that says it has just
// been shown, which Orca speaks as it speaks a desktop's notification. It is not among the
// window's children, so a review of the window never meets it.
class Announcer : public QObject
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);

    void say(const QString &line);
    // What was said last; the notification's name.
    const QString &line() const { return said; }

private:
    QString said;
};
