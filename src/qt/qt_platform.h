#pragma once

#include "core/platform.h"

// The desktop the game runs on: its program folder, its bell and its way of ending.
class QtPlatform : public Platform {
public:
    // Found from the program's real path, so any folder name the file system allows works.
    QString programFolder() const override;
    void quit() override;
    void beep() override;
};
