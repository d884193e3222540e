#pragma once

#include "core/scheduler.h"

// Fires every tick due up to ms one at a time, as the running game does, so a long
// stretch of virtual time never counts as a stall.
void stepTo(Scheduler& scheduler, qint64 ms);
