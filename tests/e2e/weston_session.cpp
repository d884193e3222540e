/*
 * Runs a headless weston as a child process, in a runtime folder that belongs to the session
 * alone, and reads it from outside through weston's own client programs. The constructor waits for
 * the socket's lock file and stores the outcome, which a test checks through ready() before
 * anything else. addTo() gives clients the folder and socket, both for the game and for the
 * helpers started here. recordProtocol() leaves a second child writing a log that protocol() reads
 * back.
 */
#include "weston_session.h"

#include "x_session.h"

#include <QDir>
#include <QFile>

using namespace std::chrono_literals;

namespace {

// One fixed name serves every session, because the socket lies in each session's own runtime
// folder.
const QString Socket = QStringLiteral("pilemo-test");

// Runs a client that asks the compositor for its globals and leaves.
void askForTheGlobals(const QProcessEnvironment& env)
{
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(QStringLiteral("weston-debug"), {QStringLiteral("--list")});
    client.waitForFinished(10000);
}

} // namespace

WestonSession::WestonSession()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    // The display variables of the desktop that runs the tests must not reach this compositor.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("DISPLAY"));
    compositor_.setProcessEnvironment(env);
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    // An idle time of 0 keeps weston from ever blanking its screen during a long test.
    compositor_.start(QStringLiteral("weston"), {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                                                 QStringLiteral("--socket=") + Socket, QStringLiteral("--debug"),
                                                 QStringLiteral("--width=1024"), QStringLiteral("--height=768"),
                                                 QStringLiteral("--idle-time=0")});
    ready_ = compositor_.waitForStarted(5000)
             && waitUntil([this] { return QFile::exists(runtime_.filePath(Socket + QStringLiteral(".lock")))
                                          && compositor_.state() == QProcess::Running; }, 10s);
}

WestonSession::~WestonSession()
{
    // The recorder is a client of the compositor, so it goes first; weston then has three seconds
    // to leave by itself before it is killed.
    protocol_.kill();
    protocol_.waitForFinished(3000);
    compositor_.terminate();
    if (!compositor_.waitForFinished(3000))
        compositor_.kill();
}

void WestonSession::addTo(QProcessEnvironment& env) const
{
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Without DISPLAY a client cannot end up on an X server instead.
    env.remove(QStringLiteral("DISPLAY"));
}

QImage WestonSession::screenshot() const
{
    // The screenshooter writes its picture into its working folder.
    QTemporaryDir folder;
    QProcess shooter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    addTo(env);
    shooter.setProcessEnvironment(env);
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    // The folder was empty before, so the first PNG is the picture just taken; it is loaded before
    // the folder is deleted on return.
    return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

bool WestonSession::recordProtocol()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    addTo(env);
    protocol_.setProcessEnvironment(env);
    // Into a file: weston writes the stream itself and would stall on a full pipe.
    protocol_.start(QStringLiteral("weston-debug"), {QStringLiteral("--output"), runtime_.filePath(QStringLiteral("protocol.log")),
                                                     QStringLiteral("proto")});
    // The stream records nothing until weston-debug has subscribed, a while after it
    // starts; a client's first request seen in the log shows it live.
    return protocol_.waitForStarted(5000) && waitUntil([&] {
        // Each round needs a new client, since one that connected before the subscription leaves
        // no trace in the log.
        askForTheGlobals(env);
        return protocol().contains(QStringLiteral(".get_registry("));
    }, 10s);
}

QString WestonSession::protocol()
{
    // Each call reads the whole log from its start, so a caller can count from the beginning; the
    // last line may still be half written.
    QFile log(runtime_.filePath(QStringLiteral("protocol.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}
