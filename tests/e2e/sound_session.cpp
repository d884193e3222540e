/*
 * Builds a private PipeWire stack in a temporary folder and reads back which audio objects a given
 * process made in it. The constructor starts the bus, PipeWire, the session manager and the pulse
 * server in turn, each one only once what it needs is there, and sets ready_ at the end of that
 * chain. watchStreams() then has a monitor write to objects.log, and streamsOf() and connected()
 * parse that file afresh on each call through objectsOf(), so they find nothing until
 * watchStreams() has run. The servers, the monitor and the tools share one environment, which
 * points them at the temporary folder.
 */
#include "sound_session.h"

#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Must stay equal to node.name in the sink's configuration below: the constructor waits for pactl
// to report this name, and watchStreams() looks for it in the record.
const QString SinkName = QStringLiteral("pilemo-silent-sink");

// PipeWire's own kind of sink that plays nothing, in place of a sound card.
const char* const SilentSink = R"(context.objects = [
    { factory = adapter
        args = {
            factory.name     = support.null-audio-sink
            node.name        = "pilemo-silent-sink"
            node.description = "Silent sink"
            media.class      = "Audio/Sink"
            audio.position   = "FL,FR"
        }
    }
]
)";

// What a tool printed, or nothing when it failed.
QString output(const QProcessEnvironment& env, const QString& program, const QStringList& arguments)
{
    // A tool that can't start, takes over five seconds, crashes or exits with a code other than 0
    // gives an empty string, so a caller that polls sees "not yet" and asks again.
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

// ready_ keeps its initial false on an early return, and the && chain stops at the first server
// that fails, so nothing later is started on top of a missing one.
SoundSession::SoundSession()
{
    const QDir folder(folder_.path());
    // The pulse server's folder is made before any server or client could: the server
    // gives up when a client makes it between its look and its own making.
    if (!folder.mkpath(QStringLiteral("run/pulse")) || !folder.mkpath(QStringLiteral("home/.config/pipewire/pipewire.conf.d")))
        return;
    // A runtime folder is meant to be open to its owner alone; the execute right is what lets the
    // owner enter it.
    for (const char* own : {"run", "run/pulse"})
        QFile::setPermissions(folder.filePath(QLatin1String(own)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile sink(folder.filePath(QStringLiteral("home/.config/pipewire/pipewire.conf.d/silent-sink.conf")));
    if (!sink.open(QIODevice::WriteOnly) || sink.write(SilentSink) < 0)
        return;
    // Closing writes out what QFile still buffers, so PipeWire finds the whole configuration when
    // it starts.
    sink.close();
    // The closing slash lets socket names be appended directly: run + "bus" is the same path that
    // environment() gives as the bus address.
    const QString run = folder.filePath(QStringLiteral("run/"));
    // The session manager stops without a session bus.
    ready_ = start(servers_[0], QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--address=unix:path=") + run + QStringLiteral("bus")})
             && waitUntil([&] { return QFile::exists(run + QStringLiteral("bus")); }, 10s)
             && start(servers_[1], QStringLiteral("pipewire"), {})
             && waitUntil([&] { return QFile::exists(run + QStringLiteral("pipewire-0")); }, 10s)
             && start(servers_[2], QStringLiteral("wireplumber"), {})
             && start(servers_[3], QStringLiteral("pipewire-pulse"), {})
             && waitUntil([&] {
                    // An answer here proves two things at once: the pulse server takes clients,
                    // and the session manager has made the silent sink the default. pactl ends its
                    // line with a newline, hence the trimming.
                    return output(environment(), QStringLiteral("pactl"), {QStringLiteral("get-default-sink")}).trimmed() == SinkName;
                }, 30s);
}

QString SoundSession::logs() const
{
    QString all;
    // These must be the program names given to start(), which names each log after its program. A
    // server that the chain never reached shows as "(no log)".
    for (const char* server : {"dbus-daemon", "pipewire", "wireplumber", "pipewire-pulse"}) {
        QFile log(QDir(folder_.path()).filePath(QLatin1String(server) + QStringLiteral(".log")));
        all += QStringLiteral("\n%1: ").arg(QLatin1String(server))
               + (log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QStringLiteral("(no log)"));
    }
    return all;
}

SoundSession::~SoundSession()
{
    // The monitor is a client of PipeWire, so it goes before the servers do.
    monitor_.kill();
    monitor_.waitForFinished(3000);
    // Backwards, so that each server ends before those it was started on, the bus last. One that
    // ignores the polite request for three seconds is killed. folder_ is declared before the
    // processes and so is removed after they are destroyed.
    for (auto server = servers_.rbegin(); server != servers_.rend(); ++server) {
        server->terminate();
        if (!server->waitForFinished(3000))
            server->kill();
    }
}

QProcessEnvironment SoundSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QDir folder(folder_.path());
    env.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), folder.filePath(QStringLiteral("home/.local/state")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("run/bus")));
    // Left in place, these could lead the servers or pactl to the sound server or display of the
    // surrounding desktop, past the folders set above.
    for (const char* name : {"PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR", "PULSE_SERVER", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    return env;
}

// True means only that the process began, not that it serves yet, which is why the constructor
// also waits for sockets. Errors go to the same log as ordinary output, for logs() to show.
bool SoundSession::start(QProcess& server, const QString& program, const QStringList& arguments)
{
    server.setProcessEnvironment(environment());
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.setStandardOutputFile(QDir(folder_.path()).filePath(program + QStringLiteral(".log")));
    server.start(program, arguments);
    return server.waitForStarted(5000);
}

void SoundSession::addTo(QProcessEnvironment& env) const
{
    // The program under test gets this one variable and keeps its own home and runtime folder,
    // unlike the servers.
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + QDir(folder_.path()).filePath(QStringLiteral("run/pulse/native")));
}

bool SoundSession::watchStreams()
{
    monitor_.setProcessEnvironment(environment());
    // Into a file: what the monitor prints is read at the test's pace, not the server's.
    monitor_.setStandardOutputFile(QDir(folder_.path()).filePath(QStringLiteral("objects.log")));
    monitor_.start(QStringLiteral("pw-mon"), {QStringLiteral("--color=never")});
    // It first lists every object there is, the sink among them.
    return monitor_.waitForStarted(5000) && waitUntil([&] {
        // Opened anew on each try, since the monitor goes on appending. Once the sink's name is in
        // the file, the monitor is connected and what comes later will be recorded too.
        QFile log(QDir(folder_.path()).filePath(QStringLiteral("objects.log")));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains(SinkName.toUtf8());
    }, 10s);
}

QList<QPair<QString, QMap<QString, QString>>> SoundSession::objectsOf(qint64 pid) const
{
    QFile log(QDir(folder_.path()).filePath(QStringLiteral("objects.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // Each object as the monitor first tells it: "added:", then its id, its type and its
    // properties, until the next object added, changed or removed.
    static const QRegularExpression type(QStringLiteral("^\\s*type: (\\S+)"));
    // Takes quoted values only, with or without the monitor's leading star: the line * media.class
    // = "Audio/Sink" gives the key media.class and the value Audio/Sink.
    static const QRegularExpression property(QStringLiteral("^\\s*\\*?\\s*([a-z][\\w.-]*) = \"(.*)\"$"));
    QList<QPair<QString, QMap<QString, QString>>> objects;
    // The first piece is whatever stands before the first separator; if it holds no matching
    // process id, it drops out below like any other object. The last piece may be cut short while
    // the monitor is still writing, and a later call reads it whole.
    const QStringList added = QString::fromUtf8(log.readAll()).split(QStringLiteral("\nadded:\n"));
    for (const QString& told : added) {
        QPair<QString, QMap<QString, QString>> object;
        // Without this cut, properties from a later change or removal would overwrite, through
        // insert(), those the object came with.
        const QString first = told.section(QStringLiteral("\nchanged:\n"), 0, 0).section(QStringLiteral("\nremoved:\n"), 0, 0);
        for (const QString& line : first.split(u'\n')) {
            if (const QRegularExpressionMatch m = type.match(line); m.hasMatch())
                object.first = m.captured(1);
            else if (const QRegularExpressionMatch p = property.match(line); p.hasMatch())
                object.second.insert(p.captured(1), p.captured(2));
        }
        // An object without this property yields an empty string, which equals no process id, so
        // it is left out.
        if (object.second.value(QStringLiteral("application.process.id")) == QString::number(pid))
            objects.append(object);
    }
    return objects;
}

QList<QMap<QString, QString>> SoundSession::streamsOf(qint64 pid) const
{
    QList<QMap<QString, QString>> streams;
    // One process can own several objects, such as its client connection; only nodes that play
    // sound count here. A stream that has since ended is still listed, as the record keeps its
    // first appearance.
    for (const auto& [type, properties] : objectsOf(pid)) {
        if (type == QStringLiteral("PipeWire:Interface:Node")
            && properties.value(QStringLiteral("media.class")) == QStringLiteral("Stream/Output/Audio"))
            streams.append(properties);
    }
    return streams;
}

bool SoundSession::connected(qint64 pid) const
{
    const auto objects = objectsOf(pid);
    // Tells of a connection made at some time since the record began or already there then, not of
    // one that is still open.
    return std::any_of(objects.begin(), objects.end(), [](const auto& object) {
        return object.first == QStringLiteral("PipeWire:Interface:Client");
    });
}
