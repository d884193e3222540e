#include "thread_pool.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <utility>

namespace {

constexpr int MostThreads = 4;
constexpr int StartMs = 10000;

// Each task holds its thread until all have started, so that every one of them is made.
// They outlive the wait, where some did not start in time.
QSemaphore running;
QSemaphore gate;

} // namespace

PoolThreads::PoolThreads()
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    threads_ = std::clamp(pool.maxThreadCount(), 1, MostThreads);
    pool.setMaxThreadCount(threads_);
    pool.setExpiryTimeout(-1);
    for (int i = 0; i < threads_; ++i) {
        pool.start([] {
            running.release();
            gate.acquire();
        });
    }
}

PoolThreads::~PoolThreads()
{
    letGo();
}

bool PoolThreads::started()
{
    const bool all = running.tryAcquire(threads_, StartMs);
    letGo();
    return all;
}

void PoolThreads::letGo()
{
    if (!std::exchange(letGo_, true))
        gate.release(threads_);
}
