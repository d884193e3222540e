#include "mutter_session.h"

#include "tool_run.h"
#include "x_session.h"

#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QRegularExpression>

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
    unsigned node = 0;
public slots:
    void added(uint id) { node = id; }
};

MutterSession::MutterSession()
{
    if (startBus() && startWayland() && startRemoteDesktop())
        started();
}

MutterSession::MutterSession(const XSession& x) : x_(&x)
{
    if (startBus() && startX11())
        started();
}

bool MutterSession::startWayland()
{
    const QProcessEnvironment env = baseEnvironment();
    startServer(QStringLiteral("pipewire"), QStringLiteral("pipewire"), {}, env);
    if (!waitWhileServing([&] { return QFile::exists(path(QStringLiteral("runtime/pipewire-0"))); }, 10s)) {
        failedAt(QStringLiteral("PipeWire did not open its socket"));
        return false;
    }
    startServer(QStringLiteral("wireplumber"), QStringLiteral("wireplumber"), {}, env);
    startServer(QStringLiteral("mutter"), QStringLiteral("mutter"),
                {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                 QStringLiteral("--virtual-monitor"), QStringLiteral("1024x768"), QStringLiteral("--wayland-display"), Socket},
                env);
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
    const QString id = opened.property("SessionId").toString();

    // Absolute pointer motion is given in the coordinates of a screen cast's stream.
    QDBusInterface cast(ScreenCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"), ScreenCast, bus());
    const QDBusReply<QDBusObjectPath> castSession
        = cast.call(QStringLiteral("CreateSession"), QVariantMap{{QStringLiteral("remote-desktop-session-id"), id}});
    QDBusInterface castOfMonitor(ScreenCast, castSession.value().path(), ScreenCast + QStringLiteral(".Session"), bus());
    const QDBusReply<QDBusObjectPath> stream
        = castOfMonitor.call(QStringLiteral("RecordMonitor"), QStringLiteral("Meta-0"), QVariantMap{});
    if (!castSession.isValid() || !stream.isValid()) {
        failedAt(QStringLiteral("no screen cast of the monitor: ") + stream.error().message());
        return false;
    }
    stream_ = stream.value().path();
    StreamNode heard;
    bus().connect(ScreenCast, stream_, ScreenCast + QStringLiteral(".Stream"), QStringLiteral("PipeWireStreamAdded"), &heard,
                  SLOT(added(uint)));
    const QDBusMessage start = opened.call(QStringLiteral("Start"));
    if (start.type() == QDBusMessage::ErrorMessage || !waitWhileServing([&] { return heard.node != 0; }, 10s)) {
        failedAt(QStringLiteral("the remote desktop did not start its stream: ") + start.errorMessage());
        return false;
    }
    node_ = heard.node;
    // A new remote desktop drops the first event of each of its devices: a harmless key
    // and a move to the screen's corner go first.
    return press({Shift}) && remote(QStringLiteral("NotifyPointerMotionAbsolute"), {stream_, 1023.0, 767.0});
}

bool MutterSession::startX11()
{
    QProcessEnvironment env = baseEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x_->environment().value(QStringLiteral("DISPLAY")));
    startServer(QStringLiteral("mutter"), QStringLiteral("mutter"), {QStringLiteral("--x11"), QStringLiteral("--replace")}, env);
    // A window manager holds the screen's WM_S0 selection; mutter's own bus name comes after.
    if (!waitForName(QStringLiteral("org.gnome.Mutter.DisplayConfig"), 20s)
        || !waitWhileServing([&] { return x_->query(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                                              .value_or(QString()).contains(QStringLiteral("window id")); }, 10s)) {
        failedAt(QStringLiteral("mutter did not take the X screen"));
        return false;
    }
    return true;
}

void MutterSession::addTo(QProcessEnvironment& env) const
{
    if (x_) {
        env.insert(QStringLiteral("DISPLAY"), x_->environment().value(QStringLiteral("DISPLAY")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    } else {
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    }
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
}

QImage MutterSession::screenshot()
{
    if (x_) {
        QProcess import;
        import.setProcessEnvironment(x_->environment());
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
        if (!import.waitForFinished(10000) || import.exitStatus() != QProcess::NormalExit || import.exitCode() != 0)
            return {};
        return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    }
    // One frame of the monitor's stream, as PipeWire hands it to any client.
    const QString file = path(QStringLiteral("screen.png"));
    QFile::remove(file);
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
    call.setArguments(args);
    return bus().call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

bool MutterSession::click(QPoint at)
{
    if (x_)
        return x_->query(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                                     QStringLiteral("click"), QStringLiteral("1")}).has_value();
    return remote(QStringLiteral("NotifyPointerMotionAbsolute"), {stream_, double(at.x()), double(at.y())})
           && remote(QStringLiteral("NotifyPointerButton"), {LeftButton, true})
           && remote(QStringLiteral("NotifyPointerButton"), {LeftButton, false});
}

bool MutterSession::press(const QList<Key>& keys)
{
    if (x_) {
        QStringList args;
        for (const Key& key : keys)
            args << QStringLiteral("keydown") << QString::fromLatin1(key.keysym);
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            args << QStringLiteral("keyup") << QString::fromLatin1(key->keysym);
        return x_->query(QStringLiteral("xdotool"), args).has_value();
    }
    bool taken = true;
    for (const Key& key : keys)
        taken = remote(QStringLiteral("NotifyKeyboardKeycode"), {key.code, true}) && taken;
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        taken = remote(QStringLiteral("NotifyKeyboardKeycode"), {key->code, false}) && taken;
    return taken;
}

std::optional<QRect> MutterSession::frameOf(const QString& title)
{
    if (!x_)
        return std::nullopt;
    const auto found = x_->windows(QStringLiteral("^%1$").arg(QRegularExpression::escape(title)));
    if (!found || found->size() != 1)
        return std::nullopt;
    const QString window = QString::number(found->first());
    // xwininfo tells where the client stands on the screen inside its frame.
    static const QRegularExpression client(QStringLiteral("Absolute upper-left X: +(-?\\d+).*Absolute upper-left Y: +(-?\\d+)"
                                                          ".*Width: (\\d+).*Height: (\\d+)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // The frame's borders around the client: left, right, top and bottom.
    static const QRegularExpression borders(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch inside
        = client.match(x_->query(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).value_or(QString()));
    const QRegularExpressionMatch around = borders.match(
        x_->query(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}).value_or(QString()));
    if (!inside.hasMatch() || !around.hasMatch())
        return std::nullopt;
    auto number = [](const QRegularExpressionMatch& match, int field) { return match.captured(field).toInt(); };
    return QRect(number(inside, 1), number(inside, 2), number(inside, 3), number(inside, 4))
        .adjusted(-number(around, 1), -number(around, 3), number(around, 2), number(around, 4));
}

#include "mutter_session.moc"
