#pragma once

#include "compositor_session.h"

class XSession;

// A player's eyes and hands at an X server's desktop, whichever window manager frames
// its windows: import for screenshots, xdotool for the pointer and keys, xwininfo and
// the frame's extents for a window's place.
namespace XDesktop {

// The variables that put a Qt program on the X server.
void addTo(QProcessEnvironment& env, const XSession& x);
QImage screenshot(const XSession& x);
bool click(const XSession& x, QPoint at);
bool press(const XSession& x, const QList<Key>& keys);
std::optional<QRect> frameOf(const XSession& x, const QString& title);

} // namespace XDesktop
