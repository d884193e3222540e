#pragma once

#include <QIcon>

class QWidget;

// The game's window icon from its built-in pixel art, offered at 16, 24, 32, 48, 64,
// 128 and 256 pixels, each size scaled nearest-neighbour so the art stays sharp.
QIcon gameIcon();

// Gives the window gameIcon(), made now, once it has shown its first frame: the icon's
// sizes go to the server as a third of a megabyte, which it stores before it maps a
// window given them, and a player need not wait for that to see the game.
void giveGameIconAfterFirstFrame(QWidget& window);
