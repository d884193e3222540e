#pragma once

#include <QString>

// The game's colours need 16 bits a pixel or more; on a display of fewer (a palette of
// 256 colours) Qt paints nothing but black. Gives one line naming the display and its
// depth, or nothing when the screen can show the game. Needs the application object.
QString displayDepthProblem();
