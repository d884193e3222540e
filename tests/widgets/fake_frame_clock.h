#pragma once

#include "qt/frame_clock.h"

#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

// Time that moves only when the test moves it, running the wake-up when its time comes
// and then the events it posted, as the event loop would.
class FakeFrameClock : public FrameClock {
public:
    explicit FakeFrameClock(qint64 start = 1000) : now_(start) {}
    qint64 now() const override { return now_; }
    void wakeAt(qint64 ms, std::function<void()> wake) override
    {
        due_ = ms;
        wake_ = std::move(wake);
    }
    void cancelWake() override { due_.reset(); }
    std::optional<qint64> nextWake() const { return due_; }
    void advanceTo(qint64 ms)
    {
        while (due_ && *due_ <= ms) {
            now_ = std::max(now_, *std::exchange(due_, std::nullopt));
            wake_();
            QCoreApplication::processEvents();
        }
        now_ = ms;
    }
    // The process stopped: time passes and no wake-up runs until the next advanceTo.
    void stallTo(qint64 ms) { now_ = ms; }

private:
    qint64 now_;
    std::optional<qint64> due_;
    std::function<void()> wake_;
};
