#pragma once

#include "game.h"

// Start-up in one step, run before any window is built: the program folder, the picture
// folder it leads to, every picture file the game will read, then Form_Load. Gives the
// one-line message that stops start-up, or an empty text when the game may open its windows.
QString startUpProblem(Game& game, const Platform& platform);
