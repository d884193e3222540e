#pragma once

#include "compositor_session.h"

class XSession;

// Which window manager a desktop runs on X11, and how it starts.
struct WindowManager {
    QString program;
    QStringList args;
    QString busName;  // its name on the session's bus, taken once it holds the screen
    QString desktop;  // the desktop's name, as XDG_CURRENT_DESKTOP gives it
};

// A desktop's window manager on a private X server for one test, seen and driven as a
// player at that X server: import for screenshots, xdotool for the pointer and keys,
// xwininfo and the frame's extents for a window's place.
class XDesktopSession : public CompositorSession {
public:
    // Starts the window manager on the X server, which the test keeps for as long as
    // this session, and waits until it holds the screen: its name on the session's bus,
    // then the screen's check window.
    XDesktopSession(const XSession& x, const WindowManager& manager);

    QImage screenshot() override;
    bool click(QPoint at) override;
    bool press(const QList<Key>& keys) override;
    std::optional<QRect> frameOf(const QString& title) override;

protected:
    void addTo(QProcessEnvironment& env) const override;

private:
    bool startWindowManager(const WindowManager& manager);

    const XSession& x_;
    QString desktop_;
};
