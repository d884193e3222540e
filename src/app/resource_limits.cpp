#include "resource_limits.h"

#include "core/ending_lines.h"

#include <algorithm>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

namespace {

constexpr rlim_t WantedStack = 8 * 1024 * 1024;
constexpr rlim_t NeededStack = 1024 * 1024;
// A thread's, as much as the least the main thread is allowed.
constexpr size_t ThreadStack = NeededStack;
// The display, the event loop's wake-ups, the buses, the fonts and a picture at a time.
constexpr rlim_t WantedFiles = 1024;
constexpr rlim_t NeededFiles = 64;

QString fitStack()
{
    rlimit stack {};
    if (::getrlimit(RLIMIT_STACK, &stack) != 0 || stack.rlim_cur == RLIM_INFINITY || stack.rlim_cur >= WantedStack)
        return {};
    stack.rlim_cur = stack.rlim_max == RLIM_INFINITY ? WantedStack : std::min(WantedStack, stack.rlim_max);
    ::setrlimit(RLIMIT_STACK, &stack);
    ::getrlimit(RLIMIT_STACK, &stack);
    if (stack.rlim_cur >= NeededStack)
        return {};
    return cannotStart(QStringLiteral("its stack may grow to %1 KiB only (ulimit -s), and it needs %2 KiB.")
                           .arg(stack.rlim_cur / 1024)
                           .arg(NeededStack / 1024));
}

QString fitOpenFiles()
{
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur >= WantedFiles)
        return {};
    files.rlim_cur = std::min(WantedFiles, files.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &files);
    ::getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur >= NeededFiles)
        return {};
    return cannotStart(QStringLiteral("it may open %1 files only (ulimit -n), and it needs %2.")
                           .arg(files.rlim_cur)
                           .arg(NeededFiles));
}

// Threads otherwise take the stack limit the program started with as their size, be it 64 KiB or unlimited.
void giveThreadsTheirOwnStack()
{
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return;
    if (::pthread_attr_setstacksize(&attributes, ThreadStack) == 0)
        ::pthread_setattr_default_np(&attributes);
    ::pthread_attr_destroy(&attributes);
}

void keepToOneArenaUnderAnAddressLimit()
{
    rlimit space {};
    if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY)
        ::mallopt(M_ARENA_MAX, 1);
}

} // namespace

QString resourceLimitProblem()
{
    giveThreadsTheirOwnStack();
    keepToOneArenaUnderAnAddressLimit();
    if (const QString problem = fitStack(); !problem.isEmpty())
        return problem;
    return fitOpenFiles();
}
