#pragma once

#include <QString>

#include <chrono>

// The wall clock, as file times are kept, and the one wait start-up makes on it.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual qint64 nowNs() const = 0;
    virtual void pause(std::chrono::milliseconds time) = 0;
};

// The system's own wall clock.
WallClock& systemClock();

// What the game asks of the system it runs on.
class Platform {
public:
    virtual ~Platform() = default;
    // The real folder holding the program file, without a trailing '/' except at the
    // root, as fileNameText() of its bytes; an empty text when it cannot be found.
    virtual QString programFolder() const = 0;
    // Closes every window and ends the program normally.
    virtual void quit() = 0;
    // Sounds the system's bell.
    virtual void beep() = 0;
    // The clock the picture store and start-up judge file times by.
    virtual WallClock& clock() const { return systemClock(); }
};
