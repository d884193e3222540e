#pragma once

#include <QString>

// Fits the game to the process's resource limits before any thread or window is made.
// The main thread's stack may grow to RLIMIT_STACK: a soft limit under 8 MiB is raised
// as far as the hard limit allows, and one that stays under 1 MiB (the fonts' shaping
// alone runs deeper) is refused. Other threads get 1 MiB stacks of their own, whatever the
// limit. Under a limit on the address space (RLIMIT_AS), the allocator keeps to one arena,
// since each further one reserves 64 MiB of it. Gives one line saying which limit is too
// small, or nothing. Open files likewise: a soft limit under 1024 is raised as far as the
// hard one allows, and under 64 refused, since the event loop cannot even make its
// wake-up pipes then.
QString resourceLimitProblem();
