#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Scheduler;

// A periodic tick source with an interval in milliseconds, owned by a Scheduler.
// Setting the interval of an enabled timer restarts its period from now; switching a
// stopped timer on starts a fresh period; switching an enabled one on changes nothing;
// a stopped timer keeps its interval. A timer whose interval is 0 or less never ticks.
class Timer {
public:
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void setInterval(int ms);
    void setEnabled(bool on);

private:
    friend class Scheduler;
    Timer(Scheduler& scheduler, int interval, bool enabled, std::function<void()> onTick);
    void restartPeriod();
    bool ticking() const { return enabled_ && interval_ > 0; }

    Scheduler& scheduler_;
    int interval_;
    bool enabled_;
    qint64 due_ = 0;
    std::function<void()> onTick_;
};

// Virtual time for all the game's timers. advanceTo() fires every tick due up to the
// given time, earliest first; ticks due at the same millisecond fire in the order the
// timers were added. Ticks late by less than a stall all run, in order, so a short
// hiccup does not slow the game down. A tick late by a stall or more fires once, and
// its timer continues one period after it: a stalled clock gives no burst of ticks.
class Scheduler {
public:
    static constexpr qint64 StallMs = 250;

    Timer& addTimer(int interval, bool enabled, std::function<void()> onTick);
    qint64 now() const { return now_; }
    std::optional<qint64> nextDue() const;
    // The earliest time at or after ms at which a running timer falls due, its ticks
    // counted on from its next one as if no handler changed it.
    std::optional<qint64> nextDueFrom(qint64 ms) const;
    void advanceTo(qint64 ms);

private:
    Timer* earliestDueBy(qint64 ms) const;
    void collapseStalls(qint64 ms);

    qint64 now_ = 0;
    std::vector<std::unique_ptr<Timer>> timers_;
};
