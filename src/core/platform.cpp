/*
 * Reads the system's real-time clock in nanoseconds since the epoch, the scale of file change
 * times, and hands out one shared instance.
 */
#include "platform.h"

#include <ctime>
#include <thread>

namespace {

class SystemClock : public WallClock {
public:
    qint64 nowNs() const override
    {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    }
    void pause(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
};

} // namespace

WallClock& systemClock()
{
    static SystemClock clock;
    return clock;
}
