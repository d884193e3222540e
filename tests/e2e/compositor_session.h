#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct wl_display;
struct wl_interface;

// A key as each desktop's input channel names it: by its evdev code where a Wayland
// compositor takes input, by its keysym on an X server.
struct Key {
    unsigned code;
    const char* keysym;
};

inline constexpr Key Shift{42, "Shift_L"};
inline constexpr Key Control{29, "Control_L"};
inline constexpr Key KeyQ{16, "q"};

// A real desktop compositor for one test, with the hands and eyes of a person in front
// of it: screenshots, pointer clicks and keys. Each session starts its own servers in
// its own folder (their runtime folder, home and session bus), and ends only them.
// A session that could not start says why, with what its servers wrote.
class CompositorSession {
public:
    virtual ~CompositorSession();
    CompositorSession(const CompositorSession&) = delete;
    CompositorSession& operator=(const CompositorSession&) = delete;

    bool ready() const { return ready_; }
    // The step that failed and all that every server wrote, for a failed test's message.
    QString failure() const;
    // The environment that puts a Qt program on this desktop.
    QProcessEnvironment environment() const;

    // The whole screen, or a null image when the capture failed.
    virtual QImage screenshot() = 0;
    // Moves the pointer to the screen point and clicks the left button there; false
    // when the compositor refused the input.
    virtual bool click(QPoint at) = 0;
    // Presses the keys one after the other and releases them in the reverse order.
    virtual bool press(const QList<Key>& keys) = 0;
    // Where the compositor shows the toplevel of that title, frame included, or nothing
    // when it cannot tell.
    virtual std::optional<QRect> frameOf(const QString& title) = 0;

protected:
    CompositorSession();
    virtual void addTo(QProcessEnvironment& env) const = 0;
    // The variables that put a Qt program on the Wayland display of that socket, in the desktop of that name.
    static void addWayland(QProcessEnvironment& env, const QString& socket, const QString& desktop);

    QString path(const QString& name) const { return folder_.filePath(name); }
    // The variables every server and client of this session shares: its runtime folder,
    // home and bus, and no trace of the desktop the test runs in.
    QProcessEnvironment baseEnvironment() const;
    // Starts a server of the session, all it writes kept in a file of its own.
    QProcess& startServer(const QString& name, const QString& program, const QStringList& args, const QProcessEnvironment& env);
    // Starts the session's own bus and connects to it; the bus a compositor offers its
    // services on.
    bool startBus();
    QDBusConnection& bus() { return *bus_; }
    // Whether the bus name has an owner within the timeout, while every server still runs.
    bool waitForName(const QString& name, std::chrono::milliseconds timeout);
    // Whether the condition holds within the timeout while every server still runs;
    // events are handled meanwhile, so that signals and calls from the bus come in.
    bool waitWhileServing(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    // Ends every server of the session, the last started first; a session whose servers
    // need its own folders ends them before the folders go.
    void endServers();
    // Marks the session as started, or as failed at the step.
    void started() { ready_ = true; }
    void failedAt(const QString& step) { failedStep_ = step; }

private:
    struct Server {
        QString name;
        std::unique_ptr<QProcess> process;
    };
    bool serversRun() const;

    QTemporaryDir folder_;
    std::vector<Server> servers_;
    std::optional<QDBusConnection> bus_;
    QString busAddress_;
    QString failedStep_;
    bool ready_ = false;
};

// Where a picture stands in the screenshot, its whole self matching pixel for pixel, or
// nothing when it is nowhere.
std::optional<QPoint> findOnScreen(const QImage& shot, const QImage& picture);

// The global of that interface the Wayland display offers, bound at the version given or
// the display's own if lower, or null when it offers none.
void* bindGlobal(wl_display* display, const wl_interface& interface, uint32_t version);
