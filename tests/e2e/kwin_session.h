#pragma once

#include "compositor_session.h"
#include "x_desktop.h"

struct wl_display;
struct wl_registry;
struct org_kde_kwin_fake_input;

// KWin for one test: a Wayland compositor on a 1024x768 virtual output, with the test
// interfaces it opens when told to skip its permission checks: screenshots over its bus,
// fake input over Wayland, and scripts that tell the windows' places.
class KWinSession : public CompositorSession {
public:
    // With the desktop entries and icons of the data folders given, beside the system's.
    explicit KWinSession(const QStringList& dataDirs = {});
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

    QStringList dataDirs_;
    wl_display* display_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
};

// KWin as the window manager of an X server, as Debian 12's Plasma session runs it.
WindowManager kwinOnX11();
