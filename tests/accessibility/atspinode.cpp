// SPDX-License-Identifier: MIT
#include "atspinode.h"

namespace {

// The value read, or a text that says why there is none.
QString readOrWhy(gchar *value, GError *error)
{
    const GErrorPtr failure(error);
    if (failure)
        return QStringLiteral("\u2042 unreadable: ") + QString::fromUtf8(failure->message);
    return takeString(value);
}

QString stateNick(AtspiStateType state)
{
    auto *states = static_cast<GEnumClass *>(g_type_class_ref(atspi_state_type_get_type()));
    const GEnumValue *value = g_enum_get_value(states, state);
    QString nick = value ? QString::fromUtf8(value->value_nick) : QString::number(state);
    g_type_class_unref(states);
    return nick;
}

} // namespace

QString AtspiNode::role() const
{
    GError *error = nullptr;
    gchar *role = atspi_accessible_get_role_name(get(), &error);
    return readOrWhy(role, error);
}

QString AtspiNode::name() const
{
    GError *error = nullptr;
    gchar *name = atspi_accessible_get_name(get(), &error);
    return readOrWhy(name, error);
}

QString AtspiNode::description() const
{
    GError *error = nullptr;
    gchar *description = atspi_accessible_get_description(get(), &error);
    return readOrWhy(description, error);
}

QString AtspiNode::describe() const
{
    return role() + QStringLiteral(" \u00ab") + name() + QStringLiteral("\u00bb");
}

QStringList AtspiNode::states() const
{
    const GObjectPtr<AtspiStateSet> set(atspi_accessible_get_state_set(get()));
    if (!set)
        return {QStringLiteral("\u2042 no state set")};
    const GArrayPtr states(atspi_state_set_get_states(set.get()));
    QStringList nicks;
    for (guint i = 0; states && i < states->len; ++i)
        nicks << stateNick(g_array_index(states.get(), AtspiStateType, i));
    nicks.sort();
    return nicks;
}

bool AtspiNode::has(AtspiStateType state) const
{
    const GObjectPtr<AtspiStateSet> set(atspi_accessible_get_state_set(get()));
    return set && atspi_state_set_contains(set.get(), state);
}

std::optional<QString> AtspiNode::text() const
{
    const GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(get()));
    if (!text)
        return std::nullopt;
    GError *error = nullptr;
    gchar *all = atspi_text_get_text(text.get(), 0, -1, &error);
    return readOrWhy(all, error);
}

QStringList AtspiNode::labelledBy() const
{
    GError *error = nullptr;
    const GArrayPtr relations(atspi_accessible_get_relation_set(get(), &error));
    if (const GErrorPtr failure(error); failure)
        return {QStringLiteral("\u2042 unreadable: ") + QString::fromUtf8(failure->message)};
    QStringList names;
    for (guint i = 0; relations && i < relations->len; ++i) {
        const GObjectPtr<AtspiRelation> relation(
            g_array_index(relations.get(), AtspiRelation *, i));
        if (atspi_relation_get_relation_type(relation.get()) != ATSPI_RELATION_LABELLED_BY)
            continue;
        for (gint target = 0; target < atspi_relation_get_n_targets(relation.get()); ++target)
            names << AtspiNode(atspi_relation_get_target(relation.get(), target)).name();
    }
    return names;
}

qint64 AtspiNode::processId() const
{
    GError *error = nullptr;
    const guint id = atspi_accessible_get_process_id(get(), &error);
    const GErrorPtr failure(error);
    return failure ? -1 : qint64(id);
}

std::optional<AtspiNode> AtspiNode::parent() const
{
    GError *error = nullptr;
    AtspiAccessible *parent = atspi_accessible_get_parent(get(), &error);
    if (const GErrorPtr failure(error); failure || !parent)
        return std::nullopt;
    return AtspiNode(parent);
}

std::vector<AtspiNode> AtspiNode::children() const
{
    std::vector<AtspiNode> children;
    GError *error = nullptr;
    const gint count = atspi_accessible_get_child_count(get(), &error);
    if (const GErrorPtr failure(error); failure)
        return children;
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible *child = atspi_accessible_get_child_at_index(get(), i, &error);
        if (const GErrorPtr failure(error); failure || !child)
            continue;
        children.emplace_back(child);
    }
    return children;
}

std::optional<QRect> AtspiNode::screenExtents() const
{
    const GObjectPtr<AtspiComponent> component(atspi_accessible_get_component_iface(get()));
    if (!component)
        return std::nullopt;
    GError *error = nullptr;
    const std::unique_ptr<AtspiRect, decltype(&g_free)> rect(
        atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, &error), &g_free);
    if (const GErrorPtr failure(error); failure || !rect)
        return std::nullopt;
    return QRect(rect->x, rect->y, rect->width, rect->height);
}

std::optional<AtspiNode> AtspiNode::at(QPoint pointInWindow) const
{
    const GObjectPtr<AtspiComponent> component(atspi_accessible_get_component_iface(get()));
    if (!component)
        return std::nullopt;
    GError *error = nullptr;
    AtspiAccessible *found = atspi_component_get_accessible_at_point(
        component.get(), pointInWindow.x(), pointInWindow.y(), ATSPI_COORD_TYPE_WINDOW, &error);
    if (const GErrorPtr failure(error); failure || !found)
        return std::nullopt;
    return AtspiNode(found);
}
