#pragma once

#include "compositor_session.h"

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;

class XSession;

// KWin for one test: a Wayland compositor on a 1024x768 virtual output, with the test
// interfaces it opens when told to skip its permission checks: screenshots over its bus,
// fake input over Wayland, and scripts that tell the windows' places; or the window
// manager of a private X server, as a Plasma session on X11 runs it.
class KWinSession : public CompositorSession {
public:
    // On Wayland, with the desktop entries and icons of the data folders given, beside the system's.
    explicit KWinSession(const QStringList& dataDirs = {});
    // The window manager of the X server, which the test keeps for as long as this session.
    explicit KWinSession(const XSession& x);
    ~KWinSession() override;

    QImage screenshot() override;
    bool click(QPoint at) override;
    bool press(const QList<Key>& keys) override;
    std::optional<QRect> frameOf(const QString& title) override;

protected:
    void addTo(QProcessEnvironment& env) const override;

private:
    bool startKWin();
    bool connectFakeInput();
    // Runs the script in KWin and gives what it reported, or nothing when it did not run.
    std::optional<QString> runScript(const QString& source);

    const XSession* x_ = nullptr;
    QStringList dataDirs_;
    wl_display* display_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
};
