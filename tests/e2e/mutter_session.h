#pragma once

#include "compositor_session.h"
#include "x_desktop.h"

// mutter for one test: a headless Wayland compositor on a 1024x768 virtual monitor,
// seen through its screen cast (a private PipeWire) and driven through its remote
// desktop, both over the session's own bus.
class MutterSession : public CompositorSession {
public:
    MutterSession();

    QImage screenshot() override;
    bool click(QPoint at) override;
    bool press(const QList<Key>& keys) override;
    // Nothing: mutter tells no Wayland client's place.
    std::optional<QRect> frameOf(const QString& title) override;

protected:
    void addTo(QProcessEnvironment& env) const override;

private:
    bool startWayland();
    bool startRemoteDesktop();
    bool remote(const QString& method, const QVariantList& args);

    QString remoteSession_;
    QString stream_;
    unsigned node_ = 0;
};

// mutter as the window manager of an X server, as GNOME's X11 session runs it.
WindowManager mutterOnX11();
