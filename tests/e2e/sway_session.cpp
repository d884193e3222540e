/*
 * Runs a headless sway with one virtual screen and lets a test see and drive the programs shown on
 * it. startSway() prepares a folder, launches the compositor and finds its two sockets;
 * connectInput() then uses the Wayland one to create a virtual pointer and keyboard, and the
 * session counts as started only when both succeed. click() and press() send input over that
 * connection, so they need connectInput() to have succeeded. Screenshots come from grim, while
 * window frames and commands go through swaymsg and the IPC socket.
 */
#include "sway_session.h"

#include "tool_run.h"

#include "virtual-keyboard-client-protocol.h"
#include "virtual-pointer-client-protocol.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <ctime>
#include <pwd.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

using namespace std::chrono_literals;

namespace {

constexpr uint32_t LeftButton = 0x110;  // BTN_LEFT
// Must match the resolution in Config: click() scales its points by this size, and screenshot()
// rejects a picture of any other.
constexpr QSize Screen(1024, 768);
// One output of the screen's size, and no X server: nothing the game needs, and it would
// take a socket in the machine's shared X folder.
constexpr char Config[] = "output HEADLESS-1 resolution 1024x768\nxwayland disable\n";

// Who runs sway: the test's own user, or where that is root, the unprivileged one.
struct SwayUser {
    uid_t uid;
    gid_t gid;
};

// Both prepareFolder(), which gives the files away, and startSway(), which switches to the user,
// rely on getting the same answer here. Where the system knows no user called nobody, 65534 serves
// as both ids.
SwayUser swayUser()
{
    if (geteuid() != 0)
        return {geteuid(), getegid()};
    if (const passwd* nobody = getpwnam("nobody"))
        return {nobody->pw_uid, nobody->pw_gid};
    return {65534, 65534};
}

// Wayland's event times are 32-bit milliseconds from an arbitrary start, so wrapping after about
// 49.7 days is acceptable. For example, 12 s and 345678901 ns give 12345.
uint32_t nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// A US keyboard, spelt in the parts every XKB installation has; the compositor reads
// the keys' codes through it.
constexpr char Keymap[] = "xkb_keymap {\n"
                          "  xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
                          "  xkb_types { include \"complete\" };\n"
                          "  xkb_compat { include \"complete\" };\n"
                          "  xkb_symbols { include \"pc+us+inet(evdev)\" };\n"
                          "};\n";

// The modifier a key holds down, as its mask in that keymap (the core modifiers come
// first there: Shift, Lock, Control); 0 for any other key.
uint32_t modifierOf(const Key& key)
{
    // Shift gives the mask 1 and Control gives 4. A chord with another modifier needs its bit
    // added here, or press() will send the key without the modifier.
    if (key.code == Shift.code)
        return 1u << 0;
    if (key.code == Control.code)
        return 1u << 2;
    return 0;
}

// A file holding the keymap, with its closing zero as the protocol wants, or -1.
int keymapFile()
{
    // The caller owns the descriptor and closes it. The close-on-exec flag keeps it out of the
    // programs the test launches.
    const int fd = memfd_create("pilemo-keymap", MFD_CLOEXEC);
    // sizeof counts the closing zero, and connectInput() announces the same size. A short write
    // counts as a failure.
    if (fd >= 0 && write(fd, Keymap, sizeof Keymap) == ssize_t(sizeof Keymap))
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// A missing value or field reads as 0, so an absent box becomes an empty rectangle, which
// collectFrames() takes to mean no title bar.
QRect rectOf(const QJsonValue& value)
{
    const QJsonObject box = value.toObject();
    return {box[u"x"].toInt(), box[u"y"].toInt(), box[u"width"].toInt(), box[u"height"].toInt()};
}

// The frames of the containers of that title below the node, each with its title bar,
// which sway places relative to the container's parent.
void collectFrames(const QJsonObject& node, const QString& title, QPoint parent, QList<QRect>& frames)
{
    const QString type = node[u"type"].toString();
    const QRect rect = rectOf(node[u"rect"]);
    // Workspaces and outputs have names too; the type check keeps one that happens to bear the
    // title from being taken for a window.
    if ((type == u"con" || type == u"floating_con") && node[u"name"].toString() == title) {
        const QRect titleBar = rectOf(node[u"deco_rect"]);
        // With the parent at (0, 0), a window of 1024x743 at (0, 25) and a title bar of 1024x25 at
        // (0, 0) unite into a frame of 1024x768 at (0, 0).
        frames << (titleBar.isEmpty() ? rect : rect.united(titleBar.translated(parent)));
    }
    // Floating windows hang in a list of their own, so both are searched. This node's corner
    // becomes the parent for its children's title bars.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node[QLatin1String(children)].toArray())
            collectFrames(child.toObject(), title, rect.topLeft(), frames);
    }
}

} // namespace

SwaySession::SwaySession()
{
    // The order matters: connectInput() connects to the socket that startSway() finds.
    if (startSway() && connectInput())
        started();
}

SwaySession::~SwaySession()
{
    // The virtual devices belong to the connection, so they go before it is closed, and the
    // connection closes before sway ends. Each is tested because the setup may have stopped before
    // making it.
    if (pointer_)
        zwlr_virtual_pointer_v1_destroy(pointer_);
    if (keyboard_)
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    if (display_)
        wl_display_disconnect(display_);
    // sway ends before its folder, which goes with this session's members.
    endServers();
}

bool SwaySession::startSway()
{
    if (!prepareFolder()) {
        failedAt(QStringLiteral("sway's folder could not be made and given to its user"));
        return false;
    }
    const SwayUser user = swayUser();
    const QStringList sway{QStringLiteral("sway"), QStringLiteral("-c"), own_.filePath(QStringLiteral("config"))};
    // setpriv changes the user and group, drops the other groups and then becomes sway. The "--"
    // ends its own options, so that -c reaches sway.
    if (geteuid() == 0)
        startServer(QStringLiteral("sway"), QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=%1").arg(user.uid), QStringLiteral("--regid=%1").arg(user.gid),
                                QStringLiteral("--clear-groups"), QStringLiteral("--")}
                        + sway,
                    swayEnvironment());
    else
        startServer(QStringLiteral("sway"), sway.first(), sway.mid(1), swayEnvironment());

    const QDir runtime(own_.filePath(QStringLiteral("runtime")));
    // sway picks the socket names itself, so they are found by pattern. Asking for System entries
    // without Files lists sockets and passes over regular files, such as the lock file beside the
    // Wayland socket.
    const bool offered = waitWhileServing([&] {
        const QStringList sockets = runtime.entryList({QStringLiteral("wayland-*")}, QDir::System);
        const QStringList ipc = runtime.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        if (sockets.isEmpty() || ipc.isEmpty())
            return false;
        socket_ = runtime.filePath(sockets.first());
        ipc_ = runtime.filePath(ipc.first());
        return true;
    }, 20s);
    if (!offered)
        failedAt(QStringLiteral("sway offered no Wayland socket and no IPC socket"));
    return offered;
}

bool SwaySession::prepareFolder()
{
    const QDir own(own_.path());
    QFile config(own.filePath(QStringLiteral("config")));
    if (!own.mkpath(QStringLiteral("runtime")) || !own.mkpath(QStringLiteral("home")) || !config.open(QIODevice::WriteOnly)
        || config.write(Config) < 0)
        return false;
    // Closing writes out the buffered text before sway reads it.
    config.close();
    const SwayUser user = swayUser();
    // The empty name stands for the folder itself, which a temporary folder's owner-only rights
    // would otherwise close to the unprivileged user. When the test isn't root, the files already
    // belong to this user and the call changes nothing.
    for (const QString& name : {QString(), QStringLiteral("runtime"), QStringLiteral("home"), QStringLiteral("config")}) {
        if (chown(qPrintable(own.filePath(name)), user.uid, user.gid) != 0)
            return false;
    }
    return QFile::setPermissions(own.filePath(QStringLiteral("runtime")),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment SwaySession::swayEnvironment() const
{
    QProcessEnvironment env = baseEnvironment();
    env.insert(QStringLiteral("HOME"), own_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own_.filePath(QStringLiteral("runtime")));
    // Without these, sway falls back on the private home set above and doesn't pick up the
    // configuration or the bus of whoever runs the test.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    // No graphics card, monitor or input device is needed: one in-memory output, which Config
    // addresses as HEADLESS-1, drawn in software by pixman.
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    return env;
}

bool SwaySession::connectInput()
{
    display_ = wl_display_connect(qPrintable(socket_));
    if (!display_) {
        failedAt(QStringLiteral("no Wayland connection to sway"));
        return false;
    }
    auto* pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(bindGlobal(display_, zwlr_virtual_pointer_manager_v1_interface, 1));
    auto* keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(bindGlobal(display_, zwp_virtual_keyboard_manager_v1_interface, 1));
    auto* seat = static_cast<wl_seat*>(bindGlobal(display_, wl_seat_interface, 1));
    const int keymap = keymapFile();
    const bool offered = pointers && keyboards && seat && keymap >= 0;
    if (offered) {
        // Made before any game starts, so the seat has a pointer and a keyboard when the game looks.
        pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers, seat);
        keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(keyboards, seat);
        // The keymap has to come before any key, as the protocol treats a key without one as an
        // error.
        zwp_virtual_keyboard_v1_keymap(keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, keymap, sizeof Keymap);
    }
    // The Wayland library sends a duplicate of the descriptor, so this one can be closed on
    // success and failure alike.
    if (keymap >= 0)
        close(keymap);
    // The managers and the seat were needed only to create the devices, which live on without
    // them.
    if (pointers)
        zwlr_virtual_pointer_manager_v1_destroy(pointers);
    if (keyboards)
        zwp_virtual_keyboard_manager_v1_destroy(keyboards);
    if (seat)
        wl_seat_destroy(seat);
    if (!offered) {
        failedAt(QStringLiteral("sway offers no virtual pointer and keyboard"));
        return false;
    }
    // Waits until sway has handled the requests, so the devices exist on its side before a game
    // starts; a connection or protocol error makes this negative.
    return wl_display_roundtrip(display_) >= 0;
}

void SwaySession::addTo(QProcessEnvironment& env) const
{
    addWayland(env, socket_, QStringLiteral("sway"));
}

QImage SwaySession::screenshot()
{
    const QString file = path(QStringLiteral("screenshot.ppm"));
    // If grim fails to write, a picture from an earlier call can't be mistaken for a new one.
    QFile::remove(file);
    if (runToEnd(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), file}, environment(), 10s).status != 0)
        return {};
    const QImage shot(file, "PPM");
    // One fixed pixel format lets shots be compared with other pictures whatever the file was read
    // as. A null image stands for any failure.
    return shot.size() == Screen ? shot.convertToFormat(QImage::Format_RGB32) : QImage();
}

bool SwaySession::click(QPoint at)
{
    const uint32_t time = nowMs();
    // The position is a fraction of the extent given with it; with the screen's size as the
    // extent, the point is in screen pixels. Each frame request closes a group of events, so the
    // pointer arrives first, then the button goes down, then up.
    zwlr_virtual_pointer_v1_motion_absolute(pointer_, time, at.x(), at.y(), Screen.width(), Screen.height());
    zwlr_virtual_pointer_v1_frame(pointer_);
    zwlr_virtual_pointer_v1_button(pointer_, time, LeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    zwlr_virtual_pointer_v1_button(pointer_, time, LeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    // Returns once sway has handled the click; the window under it may not have reacted yet.
    return wl_display_roundtrip(display_) >= 0;
}

bool SwaySession::press(const QList<Key>& keys)
{
    // A virtual keyboard tells the modifiers it holds itself; the compositor does not work them out from its keys.
    const uint32_t time = nowMs();
    // For Control with a letter, the mask goes to 4 as Control goes down, stays 4 while the letter
    // goes down and up, and returns to 0 when Control is released.
    uint32_t held = 0;
    auto send = [&](const Key& key, wl_keyboard_key_state state) {
        zwp_virtual_keyboard_v1_key(keyboard_, time, key.code, state);
        held = state == WL_KEYBOARD_KEY_STATE_PRESSED ? held | modifierOf(key) : held & ~modifierOf(key);
        zwp_virtual_keyboard_v1_modifiers(keyboard_, held, 0, 0, 0);
    };
    for (const Key& key : keys)
        send(key, WL_KEYBOARD_KEY_STATE_PRESSED);
    // Released in reverse, so a modifier listed first is held until the keys after it are up.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        send(*key, WL_KEYBOARD_KEY_STATE_RELEASED);
    return wl_display_roundtrip(display_) >= 0;
}

std::optional<QRect> SwaySession::frameOf(const QString& title)
{
    const ToolResult tree = swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")});
    const QJsonDocument json = QJsonDocument::fromJson(tree.output.toUtf8());
    // A failed or unreadable answer gives the same empty result as a title that isn't there, so a
    // caller can simply ask again.
    if (tree.status != 0 || !json.isObject())
        return std::nullopt;
    QList<QRect> frames;
    collectFrames(json.object(), title, QPoint(0, 0), frames);
    if (frames.size() != 1)
        return std::nullopt;  // none, or two windows of that title: no one answer
    return frames.first();
}

bool SwaySession::command(const QString& command)
{
    const ToolResult done = swaymsg({command});
    // Looks for the text as the raw reply spells it, with a space after the colon; a clean exit
    // alone isn't taken as success.
    return done.status == 0 && done.output.contains(QStringLiteral("\"success\": true"));
}

ToolResult SwaySession::swaymsg(const QStringList& args)
{
    // Naming the socket makes sure this session's sway is asked and not another one running on the
    // machine. The -r option gives raw JSON, which frameOf() and command() depend on.
    return runToEnd(QStringLiteral("swaymsg"), QStringList{QStringLiteral("-s"), ipc_, QStringLiteral("-r")} + args, environment(), 10s);
}
