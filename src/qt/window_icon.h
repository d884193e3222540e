#pragma once

#include <QIcon>

class QWidget;

// The game's window icon from its built-in pixel art, offered at 16, 24, 32, 48, 64,
// 128 and 256 pixels, each size scaled nearest-neighbour so the art stays sharp.
QIcon gameIcon();

// Gives the window gameIcon() once it has shown its first frame: the server stores the
// icon's quarter of a megabyte before it maps a window given one, and a player need
// not wait for that to see the game.
void giveGameIconAfterFirstFrame(QWidget& window);
