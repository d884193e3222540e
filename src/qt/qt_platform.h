#pragma once

#include "core/platform.h"

#include <memory>

class DesktopBell;

// Closes every window and ends the event loop with status 0: the game's one way of quitting.
void quitTheGame();

// Whether Qt opened a Wayland display, where the game cannot place its windows and Qt has no bell.
bool onWayland();

// The desktop the game runs on: its program folder, its bell and its way of ending.
class QtPlatform : public Platform {
public:
    // Made and ended in qt_platform.cpp, where the bell's class is complete.
    QtPlatform();
    ~QtPlatform() override;
    // Found from the program's real path, so any folder name the file system allows works.
    QString programFolder() const override;
    void quit() override;
    // The platform's own bell where Qt has one; elsewhere the desktop's, made at the first ring.
    void beep() override;

private:
    std::unique_ptr<DesktopBell> desktopBell_;
};
