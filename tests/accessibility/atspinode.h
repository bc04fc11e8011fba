// SPDX-License-Identifier: MIT
#pragma once

#include "glibhandles.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <atspi/atspi.h>
#include <optional>
#include <vector>

// An object of the accessibility tree, read through libatspi as a screen reader reads it. What
// libatspi cannot read comes back as a text that says so, which no expected value equals, so a
// comparison that fails shows why.
class AtspiNode
{
public:
    // Takes over one reference to the object.
    explicit AtspiNode(AtspiAccessible *reference)
        : object(reference)
    { }

    AtspiAccessible *get() const { return object.get(); }
    bool isSameAs(const AtspiNode &other) const { return object == other.object; }

    // The role as screen readers name it ("push button"), and the object's own name and
    // description.
    QString role() const;
    QString name() const;
    QString description() const;
    // "push button «Въведи»", for messages.
    QString describe() const;

    // The states set, each by its nick ("focused", "multi-line").
    QStringList states() const;
    bool has(AtspiStateType state) const;
    // The whole text of an object with the Text interface.
    std::optional<QString> text() const;
    // The names of the objects that label this one (its labelled-by relation).
    QStringList labelledBy() const;
    qint64 processId() const;

    std::optional<AtspiNode> parent() const;
    std::vector<AtspiNode> children() const;
    // Where the object is on the screen, as the program tells it.
    std::optional<QRect> screenExtents() const;
    // The innermost object at a point of the window, as a screen reader's mouse review finds it.
    std::optional<AtspiNode> at(QPoint pointInWindow) const;

private:
    GObjectPtr<AtspiAccessible> object;
};
