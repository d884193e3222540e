/*
 * Measures milliseconds since construction and turns an absolute wake-up time into a timer delay.
 */
#include "frame_clock.h"

#include <algorithm>

SteadyFrameClock::SteadyFrameClock()
{
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { wake_(); });
}

qint64 SteadyFrameClock::now() const
{
    return clock_.elapsed();
}

void SteadyFrameClock::wakeAt(qint64 ms, std::function<void()> wake)
{
    wake_ = std::move(wake);
    // A time already past gives 0, which fires on the event loop's next pass.
    timer_.start(int(std::max<qint64>(0, ms - now())));
}

void SteadyFrameClock::cancelWake()
{
    timer_.stop();
}
