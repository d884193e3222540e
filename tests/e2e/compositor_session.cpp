/*
 * Runs a desktop's servers in one temporary folder, watches them while a test waits, and ends them
 * with the session. startServer appends each process to servers_, whose order the ending reverses
 * and whose states the waits and the failure report read. startBus sets the bus address that
 * baseEnvironment hands on, so an environment meant to reach the bus has to be made after it. Two
 * free functions stand apart: one searches a screenshot for a picture, the other binds a Wayland
 * global.
 */
#include "compositor_session.h"

#include "tool_run.h"
#include "x_session.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>

#include <cstring>
#include <wayland-client.h>

using namespace std::chrono_literals;

CompositorSession::CompositorSession()
{
    QDir(folder_.path()).mkpath(QStringLiteral("home"));
    QDir(folder_.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(path(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

CompositorSession::~CompositorSession()
{
    if (bus_)
        QDBusConnection::disconnectFromBus(bus_->name());
    endServers();
}

void CompositorSession::endServers()
{
    // The last started first: a compositor before the bus it serves on.
    for (auto server = servers_.rbegin(); server != servers_.rend(); ++server) {
        server->process->terminate();
        // Three seconds to end by itself, three more once killed. A server that had already ended
        // also gives false here, and killing it then does nothing.
        if (!server->process->waitForFinished(3000)) {
            server->process->kill();
            server->process->waitForFinished(3000);
        }
    }
    servers_.clear();
}

QString CompositorSession::failure() const
{
    QString why = QStringLiteral("the session did not start: %1\n").arg(failedStep_.isEmpty() ? QStringLiteral("?") : failedStep_);
    for (const Server& server : servers_) {
        QString state = QStringLiteral("runs");
        // Asked first, since a process that never started is not running either and would be told
        // as ended.
        if (server.process->error() == QProcess::FailedToStart)
            state = QStringLiteral("did not start (%1)").arg(server.process->errorString());
        else if (server.process->state() != QProcess::Running)
            state = QStringLiteral("ended with status %1").arg(server.process->exitCode());
        // All three go into one arg call, so a %1 inside a log is not taken for a place to fill.
        why += QStringLiteral("%1 %2, having written:\n%3\n").arg(server.name, state, readFile(path(server.name + QStringLiteral(".log"))));
    }
    return why;
}

QProcessEnvironment CompositorSession::environment() const
{
    QProcessEnvironment env = baseEnvironment();
    addTo(env);
    return env;
}

void CompositorSession::addWayland(QProcessEnvironment& env, const QString& socket, const QString& desktop)
{
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
}

QProcessEnvironment CompositorSession::baseEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                             "DESKTOP_SESSION", "PIPEWIRE_REMOTE", "PULSE_SERVER", "AT_SPI_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("home/.cache")));
    // Before startBus has an address, the variable is taken out, so no server is pointed at the
    // bus of the desktop the test runs in.
    if (busAddress_.isEmpty())
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
    return env;
}

QProcess& CompositorSession::startServer(const QString& name, const QString& program, const QStringList& args,
                                         const QProcessEnvironment& env)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(folder_.path());
    process->setStandardInputFile(QProcess::nullDevice());
    // Into a file, which no full pipe can stall.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(path(name + QStringLiteral(".log")));
    process->start(program, args);
    // Until then it counts as not running, and a wait for it would end at once.
    process->waitForStarted(5000);
    // Kept even when it did not start, so that serversRun sees it and failure() can tell why. The
    // process lives on the heap, so the reference returned holds while servers_ grows.
    servers_.push_back({name, std::move(process)});
    return *servers_.back().process;
}

bool CompositorSession::startBus()
{
    const QString socket = path(QStringLiteral("runtime/bus"));
    // --nofork keeps the daemon the very process started here, the one whose state is watched and
    // which is ended later.
    startServer(QStringLiteral("dbus-daemon"), QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                 QStringLiteral("--address=unix:path=") + socket},
                baseEnvironment());
    if (!waitWhileServing([&] { return QFile::exists(socket); }, 10s)) {
        failedAt(QStringLiteral("the session bus did not start"));
        return false;
    }
    busAddress_ = QStringLiteral("unix:path=") + socket;
    // connectToBus gives back an existing connection for a name already in use; the folder's path
    // keeps two sessions apart.
    bus_ = QDBusConnection::connectToBus(busAddress_, QStringLiteral("pilemo-test-") + folder_.path());
    if (!bus_->isConnected()) {
        failedAt(QStringLiteral("the session bus took no connection: ") + bus_->lastError().message());
        return false;
    }
    return true;
}

bool CompositorSession::serversRun() const
{
    return std::all_of(servers_.begin(), servers_.end(), [](const Server& s) { return s.process->state() == QProcess::Running; });
}

bool CompositorSession::waitWhileServing(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    bool stopped = false;
    const bool held = waitUntil([&] {
        QCoreApplication::processEvents();
        for (Server& server : servers_)
            server.process->waitForFinished(0);
        // A server that ended makes this true as well, to cut the wait short: with one gone after
        // 1 of 10 seconds it stops there, and stopped turns the result to false. A condition that
        // holds is taken first.
        return condition() || (stopped = !serversRun());
    }, timeout);
    return held && !stopped;
}

bool CompositorSession::waitForName(const QString& name, std::chrono::milliseconds timeout)
{
    return waitWhileServing([&] { return bus().interface()->isServiceRegistered(name).value(); }, timeout);
}

std::optional<QPoint> findOnScreen(const QImage& shot, const QImage& picture)
{
    if (shot.isNull() || picture.isNull())
        return std::nullopt;
    const QImage screen = shot.convertToFormat(QImage::Format_RGB32);
    const QImage wanted = picture.convertToFormat(QImage::Format_ARGB32);
    auto matchesAt = [&](int left, int top) {
        for (int y = 0; y < wanted.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(top + y)) + left;
            const auto* want = reinterpret_cast<const QRgb*>(wanted.constScanLine(y));
            for (int x = 0; x < wanted.width(); ++x) {
                // Fully transparent pixels match anything. The top byte is masked away, so
                // 0xff102030 on the screen equals 0x80102030 in the picture.
                if (qAlpha(want[x]) != 0 && (row[x] & 0xffffff) != (want[x] & 0xffffff))
                    return false;
            }
        }
        return true;
    };
    // The last place still holds the whole picture: 32 wide on a screen 640 wide, left ends at
    // 608. A picture larger than the screen is tried nowhere. The topmost match wins.
    for (int top = 0; top + wanted.height() <= screen.height(); ++top) {
        for (int left = 0; left + wanted.width() <= screen.width(); ++left) {
            if (matchesAt(left, top))
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

namespace {

struct Wanted {
    const wl_interface& interface;
    uint32_t version;
    void* bound = nullptr;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto& wanted = *static_cast<Wanted*>(data);
    // The first global of the interface is kept. Binding above the offered version is a protocol
    // error, hence the lower of the two: offered 3 and asked for 5 binds 3.
    if (!wanted.bound && std::strcmp(interface, wanted.interface.name) == 0)
        wanted.bound = wl_registry_bind(registry, name, &wanted.interface, std::min(version, wanted.version));
}

void withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener Registry{announced, withdrawn};

} // namespace

void* bindGlobal(wl_display* display, const wl_interface& interface, uint32_t version)
{
    Wanted wanted{interface, version};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &Registry, &wanted);
    // Blocks until the display has announced its globals, so the listener has to be set before.
    // The registry goes before wanted does, so no later event can reach it; what was bound
    // outlives both.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    return wanted.bound;
}
