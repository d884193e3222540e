#pragma once

#include "form1.h"
#include "form2.h"

// Everything one run of the game owns, wired together; the windows only show it.
struct Game {
    explicit Game(Platform& platform)
        : scene(mainWindowScene()),
          menuScene(foodMenuScene()),
          store(platform.clock()),
          form2(shared, menuScene, scene),
          form1(shared, scene, form2, scheduler, store, random, platform)
    {
    }

    Module1 shared;
    Scene scene;
    Scene menuScene;
    Scheduler scheduler;
    PictureStore store;
    UniformRandom random;
    Form2 form2;
    Form1 form1;
};
