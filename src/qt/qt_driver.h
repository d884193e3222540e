#pragma once

#include "core/scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Drives the game's scheduler from a monotonic clock, with one precise single-shot
// timer set to the next due tick, and is the boundary every game event passes
// through: it brings virtual time up to now, runs the handler, and reports either
// a changed scene or the picture failure that ends the game.
class QtDriver : public QObject {
    Q_OBJECT
public:
    explicit QtDriver(Scheduler& scheduler);
    // Starts the clock: virtual time 0 is now. Events dispatched before run at time 0.
    void start();
    void dispatch(const std::function<void()>& handler);

signals:
    void sceneChanged();
    void failed(const QString& path, const QString& reason);

private:
    void arm();

    Scheduler& scheduler_;
    QElapsedTimer clock_;
    QTimer wake_;
    bool stopped_ = false;
};
