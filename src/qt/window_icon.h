#pragma once

#include <QIcon>

// The game's window icon from its built-in pixel art, offered at 16, 24, 32, 48, 64,
// 128 and 256 pixels, each size scaled nearest-neighbour so the art stays sharp.
QIcon gameIcon();
