#include "qt_driver.h"

#include "core/picture_store.h"

#include <algorithm>

QtDriver::QtDriver(Scheduler& scheduler) : scheduler_(scheduler)
{
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] { dispatch([] {}); });
}

void QtDriver::start()
{
    clock_.start();
    arm();
}

void QtDriver::dispatch(const std::function<void()>& handler)
{
    if (stopped_)
        return;
    try {
        if (clock_.isValid())
            scheduler_.advanceTo(clock_.elapsed());
        handler();
    } catch (const PictureError& error) {
        stopped_ = true;
        wake_.stop();
        emit failed(error.path, error.reason);
        return;
    }
    emit sceneChanged();
    if (clock_.isValid())
        arm();
}

void QtDriver::arm()
{
    const auto due = scheduler_.nextDue();
    if (!due) {
        wake_.stop();
        return;
    }
    wake_.start(int(std::max<qint64>(0, *due - clock_.elapsed())));
}
