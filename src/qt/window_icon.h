#pragma once

class QWidget;

// Gives the window the game's icon, made now, once it has shown its first frame: the
// icon's sizes go to the server as a third of a megabyte, which it stores before it maps
// a window given them, and a player need not wait for that to see the game.
void giveGameIconAfterFirstFrame(QWidget& window);
