#pragma once

#include <QString>

// The platform Qt will start and the display it will open, read as Qt reads them: the
// word after -platform (or --platform; Qt ignores -platform=NAME), else QT_QPA_PLATFORM.
struct DisplayTarget {
    QString platform;  // empty when nothing forces one
    QString display;   // empty when no display is named
};

DisplayTarget displayTarget(int argc, char* argv[]);

// The display a platform opens: for Wayland WAYLAND_DISPLAY (wayland-0 when unset), for
// any other DISPLAY, or else WAYLAND_DISPLAY.
QString displayOf(const QString& platform);
