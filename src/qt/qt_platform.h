#pragma once

#include "core/platform.h"

// The desktop the game runs on: its program folder, its bell and its way of ending.
class QtPlatform : public Platform {
public:
    QString programFolder() const override;
    void quit() override;
    void beep() override;
};
