#include "scheduler.h"

#include <algorithm>

Timer::Timer(Scheduler& scheduler, int interval, bool enabled, std::function<void()> onTick)
    : scheduler_(scheduler), interval_(interval), enabled_(enabled), onTick_(std::move(onTick))
{
    restartPeriod();
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    if (enabled_)
        restartPeriod();
}

void Timer::setEnabled(bool on)
{
    if (on && !enabled_)
        restartPeriod();
    enabled_ = on;
}

void Timer::restartPeriod()
{
    due_ = scheduler_.now() + interval_;
}

Timer& Scheduler::addTimer(int interval, bool enabled, std::function<void()> onTick)
{
    timers_.push_back(std::unique_ptr<Timer>(new Timer(*this, interval, enabled, std::move(onTick))));
    return *timers_.back();
}

// Every running timer falls due after now: advanceTo() leaves none due by then, and a
// timer started or changed counts its period from now.
std::optional<qint64> Scheduler::nextDue() const
{
    return nextDueFrom(now_);
}

std::optional<qint64> Scheduler::nextDueFrom(qint64 ms) const
{
    std::optional<qint64> next;
    for (const auto& timer : timers_) {
        if (!timer->ticking())
            continue;
        const qint64 behind = std::max<qint64>(0, ms - timer->due_);
        const qint64 periods = (behind + timer->interval_ - 1) / timer->interval_;
        const qint64 due = timer->due_ + periods * timer->interval_;
        if (!next || due < *next)
            next = due;
    }
    return next;
}

void Scheduler::advanceTo(qint64 ms)
{
    collapseStalls(ms);
    while (Timer* timer = earliestDueBy(ms)) {
        now_ = timer->due_;
        // Set before the handler runs, so a handler that changes its own timer has the last word.
        timer->due_ += timer->interval_;
        timer->onTick_();
    }
    now_ = std::max(now_, ms);
}

Timer* Scheduler::earliestDueBy(qint64 ms) const
{
    Timer* earliest = nullptr;
    for (const auto& timer : timers_) {
        if (timer->ticking() && timer->due_ <= ms && (!earliest || timer->due_ < earliest->due_))
            earliest = timer.get();
    }
    return earliest;
}

void Scheduler::collapseStalls(qint64 ms)
{
    for (const auto& timer : timers_) {
        if (timer->ticking() && ms - timer->due_ >= StallMs)
            timer->due_ = ms;
    }
}
