#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <signal.h>

// Bounds the wait for the display: from its making until answered() (or its end), an
// alarm is set, and when it rings first the display is named on one line and the game
// ends with status 1, since a display server that takes the connection and never answers
// would otherwise hold the game before any window, silently, for ever. The alarm counts
// wall time, also while the process is stopped.
class DisplayWatch {
public:
    DisplayWatch(const QString& display, std::chrono::seconds limit);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
    void answered();

private:
    const QByteArray line_;  // written by the alarm's handler, so made before it is set
    struct sigaction before_ {};
    bool set_ = false;
};
