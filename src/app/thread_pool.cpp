#include "thread_pool.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>

namespace {

constexpr int MostThreads = 4;
constexpr int StartMs = 10000;

} // namespace

bool prepareThreadPool()
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = std::clamp(pool.maxThreadCount(), 1, MostThreads);
    pool.setMaxThreadCount(threads);
    pool.setExpiryTimeout(-1);
    // Each task holds its thread until all have started, so that every one of them is made.
    // They outlive this call, where some did not start in time.
    static QSemaphore started;
    static QSemaphore gate;
    for (int i = 0; i < threads; ++i) {
        pool.start([] {
            started.release();
            gate.acquire();
        });
    }
    const bool allStarted = started.tryAcquire(threads, StartMs);
    gate.release(threads);
    return allStarted;
}
