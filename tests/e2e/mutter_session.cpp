/*
 * Runs PipeWire, WirePlumber and a headless mutter for one test, then opens a remote desktop
 * session with a screen cast linked to it. The servers must be up before startRemoteDesktop()
 * makes its bus calls, which leave three values for the other methods. remoteSession_ is the
 * object that input calls go to, stream_ is what pointer positions are relative to, and node_ is
 * the PipeWire node that screenshot() reads a frame from. Clicks and keys pass through remote(),
 * which turns a method name and arguments into one blocking call.
 */
#include "mutter_session.h"

#include "tool_run.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>

using namespace std::chrono_literals;

namespace {

const QString Socket = QStringLiteral("pilemo-mutter");
const QString RemoteDesktop = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString ScreenCast = QStringLiteral("org.gnome.Mutter.ScreenCast");
constexpr int LeftButton = 0x110;  // BTN_LEFT

} // namespace

// Hears the PipeWire node of the screen cast's stream, which mutter names in a signal
// once the stream has started.
class StreamNode : public QObject {
    Q_OBJECT
public:
    // Zero stands for not heard yet; startRemoteDesktop() waits for it to change.
    unsigned node = 0;
public slots:
    void added(uint id) { node = id; }
};

MutterSession::MutterSession()
{
    if (startBus() && startWayland() && startRemoteDesktop())
        started();
}

bool MutterSession::startWayland()
{
    const QProcessEnvironment env = baseEnvironment();
    startServer(QStringLiteral("pipewire"), QStringLiteral("pipewire"), {}, env);
    // WirePlumber and mutter are both clients of PipeWire, so its socket has to exist before they
    // are started.
    if (!waitWhileServing([&] { return QFile::exists(path(QStringLiteral("runtime/pipewire-0"))); }, 10s)) {
        failedAt(QStringLiteral("PipeWire did not open its socket"));
        return false;
    }
    startServer(QStringLiteral("wireplumber"), QStringLiteral("wireplumber"), {}, env);
    startServer(QStringLiteral("mutter"), QStringLiteral("mutter"),
                {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                 QStringLiteral("--virtual-monitor"), QStringLiteral("1024x768"), QStringLiteral("--wayland-display"), Socket},
                env);
    // The two bus names and the Wayland socket are separate signs of readiness: the names are for
    // startRemoteDesktop(), the socket for the programs a test starts.
    if (!waitForName(RemoteDesktop, 20s) || !waitForName(ScreenCast, 5s)
        || !waitWhileServing([&] { return QFile::exists(path(QStringLiteral("runtime/") + Socket)); }, 5s)) {
        failedAt(QStringLiteral("mutter did not offer its socket, remote desktop and screen cast"));
        return false;
    }
    return true;
}

bool MutterSession::startRemoteDesktop()
{
    QDBusInterface desktop(RemoteDesktop, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), RemoteDesktop, bus());
    const QDBusReply<QDBusObjectPath> session = desktop.call(QStringLiteral("CreateSession"));
    if (!session.isValid()) {
        failedAt(QStringLiteral("no remote desktop session: ") + session.error().message());
        return false;
    }
    remoteSession_ = session.value().path();
    QDBusInterface opened(RemoteDesktop, remoteSession_, RemoteDesktop + QStringLiteral(".Session"), bus());
    // This id is what ties the screen cast to the remote desktop below. Without the link, the
    // stream could not serve as the coordinate space for pointer motion.
    const QString id = opened.property("SessionId").toString();

    // Absolute pointer motion is given in the coordinates of a screen cast's stream.
    QDBusInterface cast(ScreenCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"), ScreenCast, bus());
    const QDBusReply<QDBusObjectPath> castSession
        = cast.call(QStringLiteral("CreateSession"), QVariantMap{{QStringLiteral("remote-desktop-session-id"), id}});
    // The reply of CreateSession is not checked yet: if it failed, its path is empty and
    // RecordMonitor fails too, and both replies are tested together below.
    QDBusInterface castOfMonitor(ScreenCast, castSession.value().path(), ScreenCast + QStringLiteral(".Session"), bus());
    const QDBusReply<QDBusObjectPath> stream
        = castOfMonitor.call(QStringLiteral("RecordMonitor"), QStringLiteral("Meta-0"), QVariantMap{});
    if (!castSession.isValid() || !stream.isValid()) {
        failedAt(QStringLiteral("no screen cast of the monitor: ") + stream.error().message());
        return false;
    }
    stream_ = stream.value().path();
    // The signal is connected before Start is called, because mutter sends it while starting the
    // stream and a later listener could miss it.
    StreamNode heard;
    bus().connect(ScreenCast, stream_, ScreenCast + QStringLiteral(".Stream"), QStringLiteral("PipeWireStreamAdded"), &heard,
                  SLOT(added(uint)));
    const QDBusMessage start = opened.call(QStringLiteral("Start"));
    // Starting the remote desktop also starts the linked screen cast. A good reply alone is not
    // enough, as the node's number arrives separately in the signal.
    if (start.type() == QDBusMessage::ErrorMessage || !waitWhileServing([&] { return heard.node != 0; }, 10s)) {
        failedAt(QStringLiteral("the remote desktop did not start its stream: ") + start.errorMessage());
        return false;
    }
    node_ = heard.node;
    // A new remote desktop drops the first event of each of its devices: a harmless key
    // and a move to the screen's corner go first.
    return press({Shift}) && remote(QStringLiteral("NotifyPointerMotionAbsolute"), {stream_, 1023.0, 767.0});
}

WindowManager mutterOnX11()
{
    return {QStringLiteral("mutter"), {QStringLiteral("--x11"), QStringLiteral("--replace")},
            QStringLiteral("org.gnome.Mutter.DisplayConfig"), QStringLiteral("GNOME")};
}

void MutterSession::addTo(QProcessEnvironment& env) const
{
    addWayland(env, Socket, QStringLiteral("GNOME"));
}

QImage MutterSession::screenshot()
{
    // One frame of the monitor's stream, as PipeWire hands it to any client.
    const QString file = path(QStringLiteral("screen.png"));
    // With the old file gone, a picture from an earlier call cannot be taken for the new one.
    QFile::remove(file);
    // The pipeline takes a single buffer from the node and then ends by itself, so the tool exits
    // with the PNG written. If no frame comes within the 10 s, or the tool fails, the caller gets
    // a null image.
    const ToolResult shot = runToEnd(QStringLiteral("gst-launch-1.0"),
                                     {QStringLiteral("-q"), QStringLiteral("pipewiresrc"), QStringLiteral("path=%1").arg(node_),
                                      QStringLiteral("num-buffers=1"), QStringLiteral("!"), QStringLiteral("videoconvert"),
                                      QStringLiteral("!"), QStringLiteral("pngenc"), QStringLiteral("!"), QStringLiteral("filesink"),
                                      QStringLiteral("location=") + file},
                                     environment(), 10s);
    return shot.status == 0 ? QImage(file).convertToFormat(QImage::Format_RGB32) : QImage();
}

bool MutterSession::remote(const QString& method, const QVariantList& args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(RemoteDesktop, remoteSession_, RemoteDesktop + QStringLiteral(".Session"), method);
    // The D-Bus type of each argument follows from its QVariant, which is why callers pass
    // coordinates as doubles and the pressed state as a bool.
    call.setArguments(args);
    // Blocks for at most 5 s; an error reply and a time-out both count as false.
    return bus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

bool MutterSession::click(QPoint at)
{
    // The steps stop at the first failure, so no button goes down at a place the pointer did not
    // reach.
    return remote(QStringLiteral("NotifyPointerMotionAbsolute"), {stream_, double(at.x()), double(at.y())})
           && remote(QStringLiteral("NotifyPointerButton"), {LeftButton, true})
           && remote(QStringLiteral("NotifyPointerButton"), {LeftButton, false});
}

bool MutterSession::press(const QList<Key>& keys)
{
    // The call stands to the left of &&, so later keys are still sent after one has failed. In
    // particular the releases go out regardless, and a single failure does not leave the other
    // keys held. An empty list gives true.
    bool taken = true;
    for (const Key& key : keys)
        taken = remote(QStringLiteral("NotifyKeyboardKeycode"), {key.code, true}) && taken;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        taken = remote(QStringLiteral("NotifyKeyboardKeycode"), {key->code, false}) && taken;
    return taken;
}

std::optional<QRect> MutterSession::frameOf(const QString&)
{
    return std::nullopt;
}

#include "mutter_session.moc"
