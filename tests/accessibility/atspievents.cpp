// SPDX-License-Identifier: MIT
#include "atspievents.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

constexpr int kPollMs = 10;

struct EventFree
{
    void operator()(AtspiEvent *event) const { g_boxed_free(atspi_event_get_type(), event); }
};

} // namespace

void pumpAtspi()
{
    while (g_main_context_iteration(nullptr, FALSE)) { }
}

AtspiEvents::AtspiEvents(QByteArray kind)
    : kind(std::move(kind))
    , listener(atspi_event_listener_new(&AtspiEvents::heard, this, nullptr))
{ }

AtspiEvents::~AtspiEvents()
{
    if (registered)
        atspi_event_listener_deregister(listener.get(), kind.constData(), nullptr);
}

QString AtspiEvents::start()
{
    GError *error = nullptr;
    registered = atspi_event_listener_register(listener.get(), kind.constData(), &error);
    const GErrorPtr failure(error);
    if (!registered)
        return QStringLiteral("no %1 events: %2")
            .arg(QString::fromLatin1(kind),
                failure ? QString::fromUtf8(failure->message) : QString());
    return {};
}

// libatspi hands each event over with its ownership.
void AtspiEvents::heard(AtspiEvent *event, void *self)
{
    const std::unique_ptr<AtspiEvent, EventFree> owned(event);
    if (!owned->source)
        return;
    const QString text = G_VALUE_HOLDS_STRING(&owned->any_data)
        ? QString::fromUtf8(g_value_get_string(&owned->any_data))
        : QString();
    static_cast<AtspiEvents *>(self)->events.push_back(
        {AtspiNode(static_cast<AtspiAccessible *>(g_object_ref(owned->source))), owned->detail1,
            text});
}

void AtspiEvents::clear()
{
    pumpAtspi();
    events.clear();
}

std::optional<HeardEvent> AtspiEvents::next(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    pumpAtspi();
    while (events.empty() && !deadline.hasExpired()) {
        QThread::msleep(kPollMs);
        pumpAtspi();
    }
    if (events.empty())
        return std::nullopt;
    HeardEvent event = std::move(events.front());
    events.pop_front();
    return event;
}
