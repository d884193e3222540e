/*
 * Starts a private kwin_wayland on a virtual screen and lets a test look at it and act on it. The
 * constructor chains the bus, the compositor and the fake input, each needing the one before, and
 * reports the session started once the chain has succeeded. Pictures and window places travel over
 * the session's D-Bus; clicks and keys travel over a Wayland connection kept in display_ and
 * input_ until the destructor. Window places come from a script run inside KWin, which calls back
 * to an object registered on the same bus connection.
 */
#include "kwin_session.h"

#include "x_session.h"

#include "fake-input-client-protocol.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

using namespace std::chrono_literals;

namespace {

const QString Socket = QStringLiteral("pilemo-kwin");
constexpr uint32_t LeftButton = 0x110;  // BTN_LEFT
const QString ReportPath = QStringLiteral("/io/github/pilemo/Report");

// Everything written into the pipe until its writer closes it, waiting at most the timeout.
std::optional<QByteArray> readToEnd(int fd, std::chrono::milliseconds timeout)
{
    QByteArray data;
    QElapsedTimer clock;
    clock.start();
    char buffer[65536];
    // The clock is looked at between polls of at most 100 ms, so a silent pipe ends the wait soon
    // after the timeout. A poll that finds nothing or is interrupted just goes round again.
    while (clock.elapsed() < timeout.count()) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A read of 0 bytes means that no writing end is open any more, which is the one sign that
        // the data is complete. Running out of time gives nothing, even if some bytes had come.
        if (got == 0)
            return data;
        if (got < 0)
            return std::nullopt;
        data.append(buffer, got);
    }
    return std::nullopt;
}

} // namespace

// Takes what a script in KWin reports back over the bus.
class ScriptReport : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.pilemo.Report")
public:
    // Stays unset until KWin calls report(), so an empty report, as from a desktop without
    // windows, can be told from no report.
    std::optional<QString> text;
public slots:
    void report(const QString& what) { text = what; }
};

KWinSession::KWinSession(const QStringList& dataDirs) : dataDirs_(dataDirs)
{
    if (startBus() && startKWin() && connectFakeInput())
        started();
}

WindowManager kwinOnX11()
{
    return {QStringLiteral("kwin_x11"), {QStringLiteral("--replace")}, QStringLiteral("org.kde.KWin"), QStringLiteral("KDE")};
}

KWinSession::~KWinSession()
{
    // The proxy lives on the connection, so it goes before the connection does. Either pointer is
    // still null if the constructor's chain stopped early.
    if (input_)
        org_kde_kwin_fake_input_destroy(input_);
    if (display_)
        wl_display_disconnect(display_);
}

bool KWinSession::startKWin()
{
    // The installed binary carries a capability that a container's root may not take up;
    // a plain copy has none.
    const QString kwin = path(QStringLiteral("kwin_wayland"));
    if (!QFile::copy(QStringLiteral("/usr/bin/kwin_wayland"), kwin)) {
        failedAt(QStringLiteral("kwin_wayland could not be copied"));
        return false;
    }
    QProcessEnvironment env = baseEnvironment();
    env.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    env.insert(QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    // The search follows the order of the list, so the test's folders come before the system's:
    // with /tmp/a given, KWin gets /tmp/a:/usr/local/share:/usr/share.
    env.insert(QStringLiteral("XDG_DATA_DIRS"), (dataDirs_ + QStringList{QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")})
                                                    .join(u':'));
    startServer(QStringLiteral("kwin_wayland"), kwin,
                {QStringLiteral("--virtual"), QStringLiteral("--width"), QStringLiteral("1024"), QStringLiteral("--height"),
                 QStringLiteral("768"), QStringLiteral("--socket"), Socket, QStringLiteral("--no-lockscreen"),
                 QStringLiteral("--no-global-shortcuts"), QStringLiteral("--no-kactivities")},
                env);
    // Two separate signs are needed: the bus name for screenshot(), and the socket file for
    // connectFakeInput(), which connects right after this and does not retry.
    if (!waitForName(QStringLiteral("org.kde.KWin.ScreenShot2"), 20s)
        || !waitWhileServing([&] { return QFile::exists(path(QStringLiteral("runtime/") + Socket)); }, 5s)) {
        failedAt(QStringLiteral("KWin did not offer its socket and screenshots"));
        return false;
    }
    return true;
}

bool KWinSession::connectFakeInput()
{
    display_ = wl_display_connect(qPrintable(path(QStringLiteral("runtime/") + Socket)));
    if (!display_) {
        failedAt(QStringLiteral("no Wayland connection to KWin"));
        return false;
    }
    // Version 4 of the protocol is the first with keyboard_key, which press() sends; absolute
    // pointer motion came with version 3.
    input_ = static_cast<org_kde_kwin_fake_input*>(bindGlobal(display_, org_kde_kwin_fake_input_interface, 4));
    if (!input_) {
        failedAt(QStringLiteral("KWin offers no fake input"));
        return false;
    }
    // KWin ignores fake input from a client that has not authenticated, so this request goes
    // before any click or key. The round trip then sends it and waits until KWin has handled it.
    org_kde_kwin_fake_input_authenticate(input_, "pilemo tests", "a player's hands");
    return wl_display_roundtrip(display_) >= 0;
}

void KWinSession::addTo(QProcessEnvironment& env) const
{
    addWayland(env, Socket, QStringLiteral("KDE"));
    // With /tmp/a given, the program gets /tmp/a:/usr/share. Without data folders the variable is
    // left as the environment already has it.
    if (!dataDirs_.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_DIRS"), (dataDirs_ + QStringList{QStringLiteral("/usr/share")}).join(u':'));
}

QImage KWinSession::screenshot()
{
    int fds[2];
    // Close-on-exec keeps both ends out of programs started meanwhile; a child holding the writing
    // end would keep readToEnd() from seeing the end of the data.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return {};
    QDBusInterface shooter(QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                           QStringLiteral("org.kde.KWin.ScreenShot2"), bus());
    // The argument types make up the D-Bus signature: the corner is sent as signed and the size as
    // unsigned integers, hence the u suffixes. The descriptor object holds a duplicate of fds[1],
    // so the original is still ours to close.
    const QDBusReply<QVariantMap> answer = shooter.call(QStringLiteral("CaptureArea"), 0, 0, 1024u, 768u,
                                                        QVariantMap{{QStringLiteral("include-cursor"), false}},
                                                        QVariant::fromValue(QDBusUnixFileDescriptor(fds[1])));
    // This has to come before the reading: while our own writing end is open, the pipe never
    // reports its end.
    close(fds[1]);
    const std::optional<QByteArray> data = answer.isValid() ? readToEnd(fds[0], 10s) : std::nullopt;
    close(fds[0]);
    if (!data)
        return {};
    const QVariantMap about = answer.value();
    const int width = about.value(QStringLiteral("width")).toInt();
    const int height = about.value(QStringLiteral("height")).toInt();
    const int stride = about.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(about.value(QStringLiteral("format")).toInt());
    // The stride is the length of a row in bytes and may exceed the visible pixels. At 768 rows of
    // 4096 bytes, 3145728 bytes must have come, or QImage would read past the buffer. The product
    // is taken in qsizetype so that it cannot overflow an int.
    if (about.value(QStringLiteral("type")).toString() != u"raw" || width <= 0 || data->size() < qsizetype(stride) * height)
        return {};
    return QImage(reinterpret_cast<const uchar*>(data->constData()), width, height, stride, format).convertToFormat(QImage::Format_RGB32);
}

bool KWinSession::click(QPoint at)
{
    // Wayland coordinates are fixed-point numbers with 8 fractional bits, so x = 508 travels as
    // 130048.
    org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_int(at.x()), wl_fixed_from_int(at.y()));
    org_kde_kwin_fake_input_button(input_, LeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
    org_kde_kwin_fake_input_button(input_, LeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
    // The round trip returns once KWin has handled the move, press and release. It does not tell
    // that the window under the pointer has reacted.
    return wl_display_roundtrip(display_) >= 0;
}

bool KWinSession::press(const QList<Key>& keys)
{
    // Keys go down in the order given and come up in reverse, so a modifier listed first is held
    // around the rest: Shift down, letter down, letter up, Shift up.
    for (const Key& key : keys)
        org_kde_kwin_fake_input_keyboard_key(input_, key.code, WL_KEYBOARD_KEY_STATE_PRESSED);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        org_kde_kwin_fake_input_keyboard_key(input_, key->code, WL_KEYBOARD_KEY_STATE_RELEASED);
    return wl_display_roundtrip(display_) >= 0;
}

std::optional<QString> KWinSession::runScript(const QString& source)
{
    ScriptReport report;
    // report() is a plain slot, not a scriptable one, so it takes ExportAllSlots to make it
    // callable from the bus.
    if (!bus().registerObject(ReportPath, &report, QDBusConnection::ExportAllSlots))
        return std::nullopt;
    const QString file = path(QStringLiteral("script.js"));
    QFile script(file);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return std::nullopt;
    // %1 becomes this connection's unique bus name and %2 the object path, which is where the
    // script sends its callDBus. Closing the file afterwards flushes it before KWin reads it.
    script.write(source.arg(bus().baseService(), ReportPath).toUtf8());
    script.close();
    const QString plugin = QStringLiteral("pilemo-test");
    QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"), QStringLiteral("org.kde.kwin.Scripting"), bus());
    // KWin refuses to load a second script under a plugin name in use, so one left from an earlier
    // run goes first. Having nothing to unload is no failure, and the answer is ignored.
    scripting.call(QStringLiteral("unloadScript"), plugin);
    const QDBusReply<int> id = scripting.call(QStringLiteral("loadScript"), file, plugin);
    if (id.isValid() && id.value() >= 0) {
        QDBusInterface loaded(QStringLiteral("org.kde.KWin"), QStringLiteral("/%1").arg(id.value()),
                              QStringLiteral("org.kde.kwin.Script"), bus());
        // The reply to run does not carry the result; that arrives as a separate call of report(),
        // which is waited for here for up to 10 s.
        if (loaded.call(QStringLiteral("run")).type() == QDBusMessage::ReplyMessage)
            waitWhileServing([&] { return report.text.has_value(); }, 10s);
    }
    scripting.call(QStringLiteral("unloadScript"), plugin);
    bus().unregisterObject(ReportPath);
    return report.text;
}

std::optional<QRect> KWinSession::frameOf(const QString& title)
{
    // Each toplevel's frame and caption, a line each.
    const auto windows = runScript(QStringLiteral(
        "const lines = workspace.clientList().map(c => [c.frameGeometry.x, c.frameGeometry.y, c.frameGeometry.width,"
        " c.frameGeometry.height].map(Math.round).concat([c.caption]).join('\\t'));"
        "callDBus('%1', '%2', 'io.github.pilemo.Report', 'report', lines.join('\\n'));"));
    if (!windows)
        return std::nullopt;
    std::optional<QRect> frame;
    for (const QString& line : windows->split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        // A line of "10, 20, 547, 480, Pilemo", parted by tabs, gives the frame at (10, 20) of
        // size 547x480. The title must match exactly, and a caption with a tab in it makes more
        // than five fields and is passed over.
        if (fields.size() != 5 || fields[4] != title)
            continue;
        if (frame)
            return std::nullopt;  // two windows of that title: no one answer
        frame = QRect(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt());
    }
    return frame;
}

#include "kwin_session.moc"
