/*
 * Stands in for the real frame clock with a plain number and room for one pending wake-up; a new
 * wakeAt replaces the last.
 */
#pragma once

#include "qt/frame_clock.h"

#include <QCoreApplication>

#include <functional>
#include <optional>
#include <utility>

// Time that moves only when the test moves it, running the wake-up when its time comes.
class FakeFrameClock : public FrameClock {
public:
    explicit FakeFrameClock(qint64 start = 0) : now_(start) {}
    qint64 now() const override { return now_; }
    void wakeAt(qint64 ms, std::function<void()> wake) override
    {
        due_ = ms;
        wake_ = std::move(wake);
    }
    void cancelWake() override { due_.reset(); }
    std::optional<qint64> due() const { return due_; }
    void advanceTo(qint64 ms)
    {
        while (due_ && *due_ <= ms) {
            // The due time is cleared before the call, so a wake-up booked during it is kept and
            // runs in this same loop if it falls by ms.
            now_ = *std::exchange(due_, std::nullopt);
            wake_();
            QCoreApplication::processEvents();
        }
        now_ = ms;
    }

private:
    qint64 now_;
    std::optional<qint64> due_;
    std::function<void()> wake_;
};
