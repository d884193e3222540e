#pragma once

#include <QString>

// Whether the screen Qt opened can show the game, checked before any window opens. Its
// colours need 16 bits a pixel or more (on a palette of 256 colours Qt paints nothing but
// black), and its device pixel ratio, wherever the desktop set it (Xft.dpi, say), must lie
// in the range the scale switches are held to (see display_scale.h). Gives one line naming
// the display and what is wrong, or nothing. Needs the application object.
QString screenProblem();
