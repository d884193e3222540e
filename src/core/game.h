#pragma once

#include "form1.h"

// Everything one run of the game owns, wired together; the windows only show it.
struct Game {
    explicit Game(Platform& platform)
        : scene(mainWindowElements()), form1(shared, scene, scheduler, store, platform)
    {
    }

    Module1 shared;
    Scene scene;
    Scheduler scheduler;
    PictureStore store;
    Form1 form1;
};
