#pragma once

#include "activities/game.h"

#include <chrono>
#include <functional>

// What start-up takes from the system besides the platform: the wall clock, as file
// times are kept, in nanoseconds, and a pause. A test gives its own, in virtual time.
struct StartUpClock {
    std::function<qint64()> nowNs;
    std::function<void(std::chrono::milliseconds)> pause;
};
StartUpClock realStartUpClock();

// Start-up in one step, run before any window is built: the program folder, the picture
// folder it leads to, every picture file the game will read, then Form_Load. Gives the
// one-line message that stops start-up, or an empty text when the game may open its windows.
// A picture that fails while its file changed within the last second, as one caught being
// rewritten does, is read once more after a short pause before it stops start-up.
QString startUpProblem(Game& game, const Platform& platform, const StartUpClock& clock = realStartUpClock());
