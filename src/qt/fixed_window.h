#pragma once

#include <QSize>

class QWidget;

// Makes a top-level window one fixed size, with a title bar that offers only what
// works: minimise and close, never maximise (Qt's own Wayland decorations and X11
// window managers both follow these flags).
void makeFixedWindow(QWidget* window, QSize size);
