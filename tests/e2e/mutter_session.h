#pragma once

#include "compositor_session.h"

class XSession;

// mutter for one test: a headless Wayland compositor on a 1024x768 virtual monitor,
// seen through its screen cast (a private PipeWire) and driven through its remote
// desktop, both over the session's own bus; or the window manager of a private X server.
class MutterSession : public CompositorSession {
public:
    // Headless, Wayland alone.
    MutterSession();
    // The window manager of the X server, which the test keeps for as long as this session.
    explicit MutterSession(const XSession& x);

    QImage screenshot() override;
    bool click(QPoint at) override;
    bool press(const QList<Key>& keys) override;
    // On X, the window of that title with its frame; mutter tells no Wayland client's place.
    std::optional<QRect> frameOf(const QString& title) override;

protected:
    void addTo(QProcessEnvironment& env) const override;

private:
    bool startWayland();
    bool startRemoteDesktop();
    bool startX11();
    bool remote(const QString& method, const QVariantList& args);

    const XSession* x_ = nullptr;
    QString remoteSession_;
    QString stream_;
    unsigned node_ = 0;
};
