#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

// The clock the driver paces ticks and frames by: a monotonic time in milliseconds, and one
// wake-up at a chosen time (a new one replaces the one still due).
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual qint64 now() const = 0;
    virtual void wakeAt(qint64 ms, std::function<void()> wake) = 0;
    virtual void cancelWake() = 0;
};

// The wall clock, from its construction, waking through one precise single-shot timer.
class SteadyFrameClock : public FrameClock {
public:
    SteadyFrameClock();
    qint64 now() const override;
    void wakeAt(qint64 ms, std::function<void()> wake) override;
    void cancelWake() override;

private:
    QElapsedTimer clock_;
    QTimer timer_;
    std::function<void()> wake_;
};
