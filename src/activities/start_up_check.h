#pragma once

#include "game.h"

// Start-up in one step, run before any window is built: the program folder, the picture
// folder it leads to, every picture file the game will read, then Form_Load. Gives the
// one-line message that stops start-up, or an empty text when the game may open its windows.
// A picture that fails while its file changed within the last second, as one caught being
// rewritten does, is read once more after a short pause on the platform's clock before it
// stops start-up.
QString startUpProblem(Game& game, const Platform& platform);
