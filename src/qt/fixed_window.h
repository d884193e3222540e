#pragma once

#include <QSize>

class QWidget;

// Makes a top-level window (of its own type: a window, or a dialog) one fixed size
// whose title bar offers only what works: minimise and close, never maximise. X11
// window managers follow these flags; the title bar Qt 6.4 draws itself on Wayland
// reads neither them nor the size limits and offers a maximise button, so the window
// also refuses the maximised and full-screen states, whoever asks for them, and stays
// normal where it was.
void makeFixedWindow(QWidget* window, QSize size);
