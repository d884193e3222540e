/*
 * Builds a closed-off desktop with Orca on it, step by step in the constructor, where the first
 * failure is put into problem_ and ends the work. The order matters: prepareFolders() fills env_,
 * startBus() adds the bus address to it, and the programs started later receive that environment.
 * What Orca says is not captured live but parsed from its debug log whenever spoken() is called.
 * The destructor goes the other way, ending Orca while the X server and buses still run, then
 * speech-dispatcher, then the rest.
 */
#include "orca_session.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// Speech on, through speech-dispatcher; no braille, no sounds, no echo of keys, no
// first-start wizard.
const char OrcaSettings[] = R"({
    "general": {
        "enableSpeech": true,
        "speechServerFactory": "orca.speechdispatcherfactory",
        "enableBraille": false,
        "enableSound": false,
        "enableKeyEcho": false,
        "firstStart": false
    },
    "pronunciations": {},
    "keybindings": {},
    "profiles": {
        "default": {"profile": ["Default", "default"]}
    }
})";

// Every utterance goes to the silent module, which needs no sound device.
const char SpeechDispatcherSettings[] = "DefaultModule dummy\nAddModule \"dummy\" \"sd_dummy\" \"\"\n";

bool write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    // The folders above the file are made first, since opening a file does not create them. A
    // short write counts as a failure.
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Whether the process of that id runs, a zombie counting as ended.
bool runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself hold spaces or a parenthesis, so the
    // last one is looked for. In "42 (a) b) Z 1" it is at index 8, and the state letter two
    // further on, at 10, is Z: a zombie.
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd > 0 && line.mid(nameEnd + 2, 1) != "Z";
}

QString commandName(qint64 pid)
{
    // The kernel cuts this name to 15 characters, so speech-dispatcher reads as "speech-dispatch",
    // the form stopSpeechDispatcher() compares with. The file ends in a newline, hence the
    // trimming.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
}

} // namespace

OrcaSession::OrcaSession(const QString& locale)
{
    if (!x_.ready()) {
        problem_ = QStringLiteral("Xvfb did not start");
        return;
    }
    if (!prepareFolders(locale) || !startBus())
        return;
    if (!start(accessibilityBus_, QStringLiteral("/usr/libexec/at-spi-bus-launcher"), {QStringLiteral("--launch-immediately")}, env_)
        || !waitForBusName(QStringLiteral("org.a11y.Bus"))) {
        problem_ = QStringLiteral("the accessibility bus did not start");
        return;
    }
    // Without a window manager the screen reader hears of no window.
    if (!start(windowManager_, QStringLiteral("/usr/bin/openbox"), {}, env_) || !waitUntil([this] {
            // A window manager sets this property on the root window once it has taken over, and
            // xprop then prints it with "window id". A started process alone would not show that.
            return x_.query(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .value_or(QString()).contains(QStringLiteral("window id"));
        }, 30s)) {
        problem_ = QStringLiteral("openbox did not start: ") + QString::fromUtf8(windowManager_.readAllStandardError());
        return;
    }
    const QString log = dir_.filePath(QStringLiteral("orca.log"));
    // Orca counts as up only when its first utterance is in the log, which shows that the
    // accessibility bus and the speech settings work together.
    if (!start(orca_, QStringLiteral("/usr/bin/python3"), {QStringLiteral(PILEMO_ORCA_LAUNCHER), QStringLiteral("--debug-file"), log}, env_)
        || !waitUntil([this] { return !spoken().isEmpty(); }, 60s)) {
        // Orca is ended before its error output is read, so the message holds what it wrote up to
        // its end.
        orca_.kill();
        orca_.waitForFinished(3000);
        problem_ = QStringLiteral("Orca said nothing: ") + QString::fromUtf8(orca_.readAllStandardError());
        return;
    }
    // Orca has started speech-dispatcher by now, unless speech failed.
    const QString pidFile = env_.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid");
    if (!waitUntil([&] { return QFile::exists(pidFile); }, 30s))
        problem_ = QStringLiteral("speech-dispatcher did not start");
}

OrcaSession::~OrcaSession()
{
    stopOrca();
    stopSpeechDispatcher();
    // These go in the reverse order of their start, the session bus last because the others are
    // connected to it. Each gets 5 s to end after the polite signal before it is killed; one that
    // never started is skipped.
    for (QProcess* process : {&windowManager_, &accessibilityBus_, &bus_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

bool OrcaSession::prepareFolders(const QString& locale)
{
    const QString root = dir_.path();
    for (const char* folder : {"home", "runtime", "config", "data", "cache", "locale"}) {
        if (!QDir(root).mkdir(QLatin1String(folder))) {
            problem_ = QStringLiteral("no folder %1 in %2").arg(QLatin1String(folder), root);
            return false;
        }
    }
    const QString runtime = root + QStringLiteral("/runtime");
    // Leaves the folder to its owner alone, as the XDG rules demand of a runtime directory.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // These two paths match XDG_DATA_HOME and XDG_CONFIG_HOME set below, which is how Orca and
    // speech-dispatcher find them.
    if (!write(root + QStringLiteral("/data/orca/user-settings.conf"), OrcaSettings)
        || !write(root + QStringLiteral("/config/speech-dispatcher/speechd.conf"), SpeechDispatcherSettings)) {
        problem_ = QStringLiteral("the settings could not be written");
        return false;
    }
    // The player's locale, built here: speech-dispatcher refuses to start in one the C
    // library does not have, and this machine need not have it.
    const QStringList name = locale.split(u'.');
    QProcess localedef;
    // For "ru_RU.UTF-8" this compiles the source ru_RU with the character map UTF-8 into
    // locale/ru_RU.UTF-8. LOCPATH below points the C library at the folder above it.
    localedef.start(QStringLiteral("/usr/bin/localedef"), {QStringLiteral("-i"), name.value(0), QStringLiteral("-f"), name.value(1),
                                                  root + QStringLiteral("/locale/") + locale});
    if (!localedef.waitForFinished(60000) || localedef.exitStatus() != QProcess::NormalExit || localedef.exitCode() != 0) {
        problem_ = QStringLiteral("the locale %1 could not be built: %2").arg(locale, QString::fromUtf8(localedef.readAllStandardError()));
        return false;
    }
    // env_ starts out empty, so a started program sees just what is inserted here and the bus
    // address added later.
    env_.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env_.insert(QStringLiteral("DISPLAY"), x_.environment().value(QStringLiteral("DISPLAY")));
    env_.insert(QStringLiteral("LANG"), locale);
    env_.insert(QStringLiteral("LOCPATH"), root + QStringLiteral("/locale"));
    env_.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
    env_.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/data"));
    env_.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache"));
    return true;
}

bool OrcaSession::startBus()
{
    // Its socket in the session's runtime folder, where no other test's bus can be.
    const QString address = QStringLiteral("unix:dir=") + env_.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // With a dir address the daemon picks the socket's name itself, so the real address is known
    // only from the line it prints. That line is also the sign that it is listening.
    if (!start(bus_, QStringLiteral("/usr/bin/dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--address=") + address, QStringLiteral("--print-address=1")},
               env_)
        || !bus_.waitForReadyRead(10000)) {
        problem_ = QStringLiteral("the session bus did not start");
        return false;
    }
    env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(bus_.readLine().trimmed()));
    return true;
}

bool OrcaSession::start(QProcess& process, const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(env.value(QStringLiteral("HOME")));
    process.start(program, args);
    // True means the program was launched, not that it is ready to serve; callers wait for their
    // own sign of that.
    return process.waitForStarted(10000);
}

bool OrcaSession::waitForBusName(const QString& name)
{
    const QString connection = QStringLiteral("orca-session-%1").arg(quintptr(this));
    bool found = false;
    {
        // The inner block makes this object go out of scope before the connection is dropped by
        // name. The name holds this session's address, so two sessions alive at once do not share
        // a connection.
        QDBusConnection bus = QDBusConnection::connectToBus(env_.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")), connection);
        // The connection is tested first, because interface() is null on one that failed.
        found = bus.isConnected() && waitUntil([&] { return bus.interface()->isServiceRegistered(name).value(); }, 30s);
    }
    QDBusConnection::disconnectFromBus(connection);
    return found;
}

QProcessEnvironment OrcaSession::environment() const
{
    return env_;
}

QStringList OrcaSession::spoken() const
{
    // A line such as: 12:00:00.123456 - SPEECH OUTPUT: 'Pilemo frame.'{'established': False}
    static const QRegularExpression utterance(QStringLiteral("SPEECH OUTPUT: '(.*)'\\s*(\\{[^}]*\\})?\\s*$"));
    QFile log(dir_.filePath(QStringLiteral("orca.log")));
    QStringList said;
    if (!log.open(QIODevice::ReadOnly))
        return said;
    while (!log.atEnd()) {
        // From the sample line above this takes "Pilemo frame." The match runs to the last quote
        // that still leaves a valid ending, so apostrophes inside an utterance are kept. The whole
        // log is read again on each call.
        const QRegularExpressionMatch match = utterance.match(QString::fromUtf8(log.readLine()));
        if (match.hasMatch())
            said << match.captured(1);
    }
    return said;
}

std::optional<qsizetype> OrcaSession::findSpeech(qsizetype since, const std::function<bool(const QString&)>& test) const
{
    const QStringList said = spoken();
    // With since = 3 and five utterances, entries 3 and 4 are tested. The index returned counts
    // from the start of everything said, so a search can go on from it plus one.
    for (qsizetype i = since; i < said.size(); ++i) {
        if (test(said[i]))
            return i;
    }
    return std::nullopt;
}

void OrcaSession::stopOrca()
{
    if (orca_.state() == QProcess::NotRunning)
        return;
    // Orca acts on the signal at its next event: a key press.
    orca_.terminate();
    // Shift by itself types nothing, yet it is an event that wakes Orca to the signal. The X
    // server must still be running for this.
    x_.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift")});
    if (!orca_.waitForFinished(15000)) {
        orca_.kill();
        orca_.waitForFinished(3000);
    }
}

void OrcaSession::stopSpeechDispatcher()
{
    QFile pidFile(env_.value(QStringLiteral("XDG_RUNTIME_DIR")) + QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return;
    // Text that is not a number becomes 0, which the check below turns away. That matters because
    // kill() with 0 or a negative id addresses whole groups of processes.
    const qint64 pid = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
    // The file names this session's server; a process by another name has taken its id since.
    if (pid <= 0 || commandName(pid) != QStringLiteral("speech-dispatch"))
        return;
    ::kill(pid_t(pid), SIGTERM);
    // Orca started this server, so there is no QProcess to wait on, and its end is watched through
    // /proc instead. After 5 s it is killed outright.
    if (!waitUntil([pid] { return !runs(pid); }, 5s))
        ::kill(pid_t(pid), SIGKILL);
}
