/*
 * Moves virtual time for tests, asking for the next due tick anew after each one, since a tick may
 * change the timers.
 */
#include "virtual_time.h"

void stepTo(Scheduler& scheduler, qint64 ms)
{
    for (auto due = scheduler.nextDue(); due && *due <= ms; due = scheduler.nextDue())
        scheduler.advanceTo(*due);
    scheduler.advanceTo(ms);
}

void VirtualWallClock::pause(std::chrono::milliseconds time)
{
    pauses << time;
    now += std::chrono::nanoseconds(time).count();
    // Runs last, so the action sees the clock already moved on.
    duringAPause();
}
