#pragma once

#include "core/scheduler.h"
#include "frame_clock.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// Drives the game's scheduler from a monotonic clock and is the boundary every game
// event passes through: it brings virtual time up to now, runs the handler, and reports
// either a changed scene or the picture failure that ends the game. One precise wake-up
// serves ticks and frames alike: it is set to the next due tick, or, when that tick
// falls within a frame (the screen's refresh interval, 16 ms at most) of the last
// report, to the first tick due once the frame is over, and never later than 16 ms
// after the tick it waits for. Every tick due by then runs, in order, at its own
// virtual time, and the scene is reported once after them. Time comes from the given
// clock, or from the wall clock.
class QtDriver : public QObject {
    Q_OBJECT
public:
    explicit QtDriver(Scheduler& scheduler, FrameClock* clock = nullptr);
    // Starts the clock: virtual time 0 is now. Events dispatched before run at time 0.
    void start();
    void dispatch(const std::function<void()>& handler);
    // The screen's refresh rate, which sets the frame; 0 where it is not known.
    void setRefreshRate(qreal hertz);

signals:
    void sceneChanged();
    void failed(const QString& path, const QString& reason);

private:
    void arm();
    qint64 virtualNow() const;

    Scheduler& scheduler_;
    std::unique_ptr<FrameClock> ownClock_;
    FrameClock& clock_;
    std::optional<qint64> start_;      // the clock's time at virtual time 0
    std::optional<qint64> lastReport_; // virtual time of the last sceneChanged
    qint64 frameInterval_;
    bool stopped_ = false;
};
