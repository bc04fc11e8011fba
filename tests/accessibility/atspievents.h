// SPDX-License-Identifier: MIT
#pragma once

#include "atspinode.h"

#include <deque>
#include <optional>

// One event a screen reader hears: the object it comes from, its first detail (1 as a state is
// gained, 0 as it is lost) and the text it carries (a window's title as it is activated).
struct HeardEvent
{
    AtspiNode source;
    int detail;
    QString text;
};

// The events of one kind that programs send on the accessibility bus, in the order they come:
// "object:state-changed:focused" as a person moves through a window, "window:activate" as a
// window comes to the front. They arrive on GLib's main loop, which next() runs.
class AtspiEvents
{
public:
    explicit AtspiEvents(QByteArray kind);
    ~AtspiEvents();
    AtspiEvents(const AtspiEvents &) = delete;
    AtspiEvents &operator=(const AtspiEvents &) = delete;

    // Empty on success, else what went wrong.
    QString start();
    // Forgets every event heard so far.
    void clear();
    // The next event, or nothing when none has come within the time given.
    std::optional<HeardEvent> next(int timeoutMs);

private:
    static void heard(AtspiEvent *event, void *self);

    QByteArray kind;
    GObjectPtr<AtspiEventListener> listener;
    bool registered = false;
    std::deque<HeardEvent> events;
};

// Runs what GLib's main loop has to run now: libatspi's messages and events.
void pumpAtspi();
