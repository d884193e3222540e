#pragma once

#include "core/platform.h"

// Closes every window and ends the event loop with status 0: the game's one way of quitting.
void quitTheGame();

// The desktop the game runs on: its program folder, its bell and its way of ending.
class QtPlatform : public Platform {
public:
    // Found from the program's real path, so any folder name the file system allows works.
    QString programFolder() const override;
    void quit() override;
    void beep() override;
};
