#include "display_watch.h"

#include "qt/fatal_error.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace {

constexpr size_t StackBytes = 64 * 1024;

// The display Qt is about to open, as the user set it.
QByteArray displayName()
{
    const bool wayland = qgetenv("QT_QPA_PLATFORM").startsWith("wayland");
    if (!wayland && !qEnvironmentVariableIsEmpty("DISPLAY"))
        return qgetenv("DISPLAY");
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return qgetenv("WAYLAND_DISPLAY");
    return wayland ? QByteArray("wayland-0") : qgetenv("DISPLAY");
}

} // namespace

DisplayWatch::DisplayWatch(std::chrono::seconds limit) : limit_(limit), display_(displayName())
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return;
    started_ = ::pthread_attr_setstacksize(&attributes, StackBytes) == 0
               && ::pthread_create(&thread_, &attributes, &DisplayWatch::watch, this) == 0;
    ::pthread_attr_destroy(&attributes);
}

// Joined only here, at the end: the watch ends by itself once answered, and the start
// need not wait for it to.
DisplayWatch::~DisplayWatch()
{
    answered();
    if (started_)
        ::pthread_join(thread_, nullptr);
}

void DisplayWatch::answered()
{
    {
        const std::lock_guard lock(mutex_);
        answered_ = true;
    }
    answer_.notify_one();
}

void* DisplayWatch::watch(void* self)
{
    auto& watch = *static_cast<DisplayWatch*>(self);
    std::unique_lock lock(watch.mutex_);
    if (!watch.answer_.wait_for(lock, watch.limit_, [&watch] { return watch.answered_; })) {
        printErrorLine(QStringLiteral("Pilemo cannot start: the display %1 did not answer within %2 s.")
                           .arg(QString::fromLocal8Bit(watch.display_)).arg(watch.limit_.count()));
        ::_exit(1);
    }
    return nullptr;
}
