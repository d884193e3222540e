#pragma once

#include <QString>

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
};
