/*
 * Runs game events and clock wake-ups through the same dispatch: it advances the scheduler, runs
 * the handler, reports the scene and arms the next wake-up, which dispatches an empty handler.
 * Before start no wake-up is armed. A picture error ends this loop for good.
 */
#include "qt_driver.h"

#include "core/picture_error.h"

#include <algorithm>

namespace {

// The longest a due tick waits for its frame, in milliseconds.
const qint64 LongestHold = 16;

} // namespace

QtDriver::QtDriver(Scheduler& scheduler, FrameClock* clock)
    : scheduler_(scheduler), ownClock_(clock ? nullptr : std::make_unique<SteadyFrameClock>()),
      clock_(clock ? *clock : *ownClock_), frameInterval_(LongestHold)
{
}

void QtDriver::start()
{
    start_ = clock_.now();
    arm();
}

void QtDriver::setRefreshRate(qreal hertz)
{
    // 144 Hz gives 6 ms; 30 Hz would give 33 and is held to 16.
    frameInterval_ = hertz > 0 ? std::clamp<qint64>(qint64(1000 / hertz), 1, LongestHold) : LongestHold;
}

qint64 QtDriver::virtualNow() const
{
    return clock_.now() - *start_;
}

void QtDriver::dispatch(const std::function<void()>& handler)
{
    if (stopped_)
        return;
    try {
        if (start_)
            scheduler_.advanceTo(virtualNow());
        handler();
    } catch (const PictureError& error) {
        stopped_ = true;
        clock_.cancelWake();
        emit failed(error.path, error.reason);
        return;
    }
    if (start_)
        lastReport_ = virtualNow();
    emit sceneChanged();
    if (start_)
        arm();
}

void QtDriver::arm()
{
    const auto due = scheduler_.nextDue();
    if (!due) {
        clock_.cancelWake();
        return;
    }
    // With a report at 100 and a 16 ms frame, a tick due at 105 waits for the first tick from 116
    // on: one at 118 gives 118, one at 130 gives 105 + 16 = 121.
    qint64 wake = *due;
    if (lastReport_ && wake < *lastReport_ + frameInterval_) {
        const qint64 frameOver = *lastReport_ + frameInterval_;
        wake = std::min(scheduler_.nextDueFrom(frameOver).value_or(frameOver), *due + LongestHold);
    }
    clock_.wakeAt(*start_ + wake, [this] { dispatch([] {}); });
}
