#pragma once

#include "compositor_session.h"
#include "tool_run.h"

struct wl_display;
struct zwlr_virtual_pointer_v1;
struct zwp_virtual_keyboard_v1;

// sway for one test: a Wayland compositor on a headless 1024x768 output, with the tools
// its users have: screenshots by grim, the windows' places from its own tree, and a
// virtual pointer and keyboard, made before any game starts, for clicks and keys. sway
// will not run as root, so a root test runs it as the unprivileged user, in a folder of
// that user's own.
class SwaySession : public CompositorSession {
public:
    SwaySession();
    ~SwaySession() override;

    QImage screenshot() override;
    bool click(QPoint at) override;
    bool press(const QList<Key>& keys) override;
    std::optional<QRect> frameOf(const QString& title) override;
    // Has sway carry out one of its commands, as a key its user bound would; false when it refused.
    bool command(const QString& command);

protected:
    void addTo(QProcessEnvironment& env) const override;

private:
    bool startSway();
    // sway's configuration, home and runtime folder, owned by the user it runs as.
    bool prepareFolder();
    // sway's own environment, its folders in place of the session's.
    QProcessEnvironment swayEnvironment() const;
    // Runs swaymsg on this sway, its answer raw JSON.
    ToolResult swaymsg(const QStringList& args);
    bool connectInput();

    QTemporaryDir own_;
    QString socket_;
    QString ipc_;
    wl_display* display_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
};
