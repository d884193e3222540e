#pragma once

#include "core/platform.h"
#include "core/scheduler.h"

#include <QList>

#include <functional>

// Fires every tick due up to ms one at a time, as the running game does, so a long
// stretch of virtual time never counts as a stall.
void stepTo(Scheduler& scheduler, qint64 ms);

// A wall clock that stands where a test puts it, at first the moment it is made. Each
// pause moves it on by that long, is counted, and runs the action given, as another
// program would meanwhile.
class VirtualWallClock : public WallClock {
public:
    qint64 nowNs() const override { return now; }
    void pause(std::chrono::milliseconds time) override;

    qint64 now = systemClock().nowNs();
    QList<std::chrono::milliseconds> pauses;
    std::function<void()> duringAPause = [] {};
};
