// The built game in environments a hostile desktop gives it, each row on an X server of
// its own: it either plays and closes with status 0, or refuses with one clear line and
// status 1; it never hangs, dies of a signal of its own or leaves a core. Signals sent
// from outside end it promptly, as they end any program.

#include "game_screen.h"
#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Read by the row test to skip address space limits, which an instrumented program cannot run
// under.
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

enum class Expect { PlaysAndCloses, Refuses };
enum class During { Walking, MenuOpen, Play };

// One start of the game under changed conditions. The defaults describe a game that plays on a
// 24-bit display, so a row names an expectation only when it differs.
struct Row {
    const char* name;
    // Applied in order over the fixture's own settings, so a row can also undo those, as
    // "XDG_RUNTIME_DIR=" does.
    QStringList environment;  // NAME=value, or NAME= to unset
    // A single number sets both the soft and the hard limit, while "soft:hard" sets them apart.
    // "--nofile=10" therefore cannot be raised by the game, which must refuse, whereas
    // "--nofile=10:4096" leaves it room to raise its own limit to 4096 and play. Address space is
    // in bytes: 100 << 20 is 104857600.
    QStringList limits;       // prlimit's options
    Expect expect = Expect::PlaysAndCloses;
    // Looked for only when the row expects a refusal.
    const char* says = "";    // a part of the refusal's line
    int depth = 24;
};

// The rows of the environment table, named for ctest.
const Row Rows[] = {
    {"ScaleFactorZero", {QStringLiteral("QT_SCALE_FACTOR=0")}, {}, Expect::Refuses, "QT_SCALE_FACTOR=0"},
    {"ScaleFactorNegative", {QStringLiteral("QT_SCALE_FACTOR=-2")}, {}, Expect::Refuses, "QT_SCALE_FACTOR=-2"},
    {"ScaleFactorNan", {QStringLiteral("QT_SCALE_FACTOR=nan")}, {}, Expect::Refuses, "QT_SCALE_FACTOR=nan"},
    {"ScaleFactorInf", {QStringLiteral("QT_SCALE_FACTOR=inf")}, {}, Expect::Refuses, "QT_SCALE_FACTOR=inf"},
    {"ScaleFactorFifty", {QStringLiteral("QT_SCALE_FACTOR=50")}, {}, Expect::Refuses, "QT_SCALE_FACTOR=50"},
    {"ScreenScaleFactorsJunk", {QStringLiteral("QT_SCREEN_SCALE_FACTORS=;x=junk")}, {}, Expect::Refuses, "QT_SCREEN_SCALE_FACTORS"},
    {"FontDpiOne", {QStringLiteral("QT_FONT_DPI=1")}, {}, Expect::Refuses, "QT_FONT_DPI=1"},
    {"FontDpiThousand", {QStringLiteral("QT_FONT_DPI=1000")}, {}, Expect::Refuses, "QT_FONT_DPI=1000"},
    {"PlatformThatDoesNotExist", {QStringLiteral("QT_QPA_PLATFORM=bogus")}, {}, Expect::Refuses, "no Qt platform plugin"},
    {"DisplayUnreachable", {QStringLiteral("DISPLAY=:987")}, {}, Expect::Refuses, "no Qt platform plugin"},
    {"WaylandSocketUnreachable", {QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("WAYLAND_DISPLAY=nowhere-0")}, {},
     Expect::Refuses, "no Qt platform plugin"},
    {"TenOpenFiles", {}, {QStringLiteral("--nofile=10")}, Expect::Refuses, "ulimit -n"},
    {"TenOpenFilesSoftOnly", {}, {QStringLiteral("--nofile=10:4096")}},
    {"StackOf64KiB", {}, {QStringLiteral("--stack=65536")}, Expect::Refuses, "ulimit -s"},
    {"StackOf64KiBSoftOnly", {}, {QStringLiteral("--stack=65536:unlimited")}},
    {"AddressSpace100MB", {}, {QStringLiteral("--as=%1").arg(100 << 20)}},
    {"AddressSpace140MB", {}, {QStringLiteral("--as=%1").arg(140 << 20)}},
    {"AddressSpace200MB", {}, {QStringLiteral("--as=%1").arg(200 << 20)}},
    {"GtkTheme", {QStringLiteral("QT_QPA_PLATFORMTHEME=gtk3")}, {}},
    {"EightBitDisplay", {}, {}, Expect::Refuses, "8 bits a pixel", 8},
    {"LocaleKoi8R", {QStringLiteral("LC_ALL=ru_RU.KOI8-R")}, {}},
    {"LocaleGarbage", {QStringLiteral("LANG=garbage"), QStringLiteral("LC_ALL=")}, {}},
    {"NoHomeNoRuntimeNoTemp", {QStringLiteral("HOME="), QStringLiteral("XDG_RUNTIME_DIR="), QStringLiteral("TMPDIR=")}, {}},
};

// GoogleTest finds this overload by the argument's type and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

// A locale made for the test in its own folder, as the system would make it.
bool makeLocale(const QString& folder, const char* source, const char* charset, const char* name)
{
    QProcess localedef;
    // The output name is a path with slashes, which makes localedef write there and not into the
    // system's locale archive, so no special rights are needed.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QLatin1String(source), QStringLiteral("-f"),
                                                  QLatin1String(charset), QDir(folder).filePath(QLatin1String(name))});
    // A localedef that cannot be started, takes longer than 30 s, crashes or reports a nonzero
    // status gives false.
    return localedef.waitForFinished(30000) && localedef.exitStatus() == QProcess::NormalExit && localedef.exitCode() == 0;
}

// How a run ended: its status, or the signal that ended it, and what it said.
struct Ended {
    // To be checked first: while this is false the process has not been seen to end, and the other
    // results say nothing about how it will.
    bool finished = false;
    bool bySignal = false;
    // The exit status after a normal end, or the signal's number when bySignal is set, as QProcess
    // reports it on Unix.
    int code = -1;
    QString errors;
};

class Environment : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime.isValid()); }

    // The game's environment, the base with the changes: nothing of the caller's buses or runtime folder.
    QProcessEnvironment environment(QProcessEnvironment env, const QStringList& changes) const
    {
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        for (const QString& change : changes) {
            const QString name = change.section(u'=', 0, 0);
            const QString value = change.section(u'=', 1);
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        return env;
    }

    // Starts the game under prlimit, never to leave a core, with the limits and arguments given.
    static bool start(TestProcess& game, const QProcessEnvironment& env, const QStringList& limits = {},
                      const QStringList& arguments = {})
    {
        game.setProcessEnvironment(env);
        game.start(QStringLiteral("prlimit"), QStringList{QStringLiteral("--core=0")} + limits
                                                  + QStringList{QStringLiteral("--"), BuildDir + QStringLiteral("bin/pilemo")}
                                                  + arguments);
        return game.waitForStarted(5000);
    }

    // Waits for the game to end and reaps it: how it ended, and all it wrote on standard error.
    static Ended ended(TestProcess& game, std::chrono::milliseconds within)
    {
        game.endsWithin(within);
        Ended result;
        result.finished = game.hasEnded();
        result.bySignal = result.finished && game.exitStatus() == QProcess::CrashExit;
        result.code = game.exitCode();
        result.errors = QString::fromLocal8Bit(game.errors());
        return result;
    }

    // The game's main window, or 0 once the game has ended or 30 s have passed.
    static unsigned long mainWindow(const XSession& x, TestProcess& game)
    {
        return waitForMainWindow(x, game, 30s);
    }

    // The game drawn and answering: its exit button shows enabled.
    static bool drawn(const XSession& x, TestProcess& game, unsigned long window)
    {
        return game.waitWhileRunning([&] { return looksEnabled(x.screenshot(window), Command1); }, 30s);
    }

    // The pet seen walking: one of its walking pictures on its row at two places.
    static bool walksOn(const XSession& x, TestProcess& game, unsigned long window)
    {
        static const QList<QImage> walking = walkingPictures();
        std::optional<int> first;
        return game.waitWhileRunning([&] {
            const std::optional<Sighting> seen = findAnyOnRow(x.screenshot(window), walking);
            if (seen && !first)
                first = seen->left;
            return seen && seen->left != *first;
        }, 30s);
    }

    QTemporaryDir runtime;
};

// Asks the window to close as a window manager's close box does.
bool requestClose(const XSession& x, unsigned long window)
{
    const QByteArray display = x.environment().value(QStringLiteral("DISPLAY")).toLocal8Bit();
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    // xcb_connect returns a connection object even on failure, and that too must be released, so
    // the owner is set up before the error check.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> closer(connection, &xcb_disconnect);
    if (xcb_connection_has_error(connection))
        return false;
    // Atoms are numbered by each server, so they are asked for by name; the 0 has the server
    // create a name it does not know yet. A failed request gives XCB_ATOM_NONE.
    const auto atom = [connection](const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    // The window manager convention for closing: a WM_PROTOCOLS message in 32-bit format whose
    // first value is WM_DELETE_WINDOW and whose second is a timestamp.
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, here the game, whatever events it has selected.
    const xcb_void_cookie_t sent = xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char*>(&message));
    // Waiting for the check flushes the request and brings back the server's verdict, for instance
    // an error for a window that is gone. It has to happen before the connection closes at the end
    // of the function.
    const std::unique_ptr<xcb_generic_error_t, void (*)(void*)> error(xcb_request_check(connection, sent), &std::free);
    // True means that the server accepted the message, not that the game has closed; callers still
    // wait for the process to end.
    return !error && message.type != XCB_ATOM_NONE;
}

class EnvironmentRow : public Environment, public ::testing::WithParamInterface<Row> {};

TEST_P(EnvironmentRow, PlaysAndClosesOrRefusesOnOneLine)
{
    const Row& row = GetParam();
    if (Sanitized && row.limits.filter(QStringLiteral("--as=")).size())
        GTEST_SKIP() << "the address sanitizer reserves terabytes of address space";
    XSession x(row.depth);
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    QTemporaryDir locales;
    QStringList changes = row.environment;
    if (changes.contains(QStringLiteral("LC_ALL=ru_RU.KOI8-R"))) {
        ASSERT_TRUE(makeLocale(locales.path(), "ru_RU", "KOI8-R", "ru_RU.KOI8-R"));
        changes << QStringLiteral("LOCPATH=") + locales.path();
    }
    TestProcess game;
    ASSERT_TRUE(start(game, environment(x.environment(), changes), row.limits));
    if (row.expect == Expect::Refuses) {
        const Ended end = ended(game, 20s);
        ASSERT_TRUE(end.finished) << "the game hung";
        ASSERT_FALSE(end.bySignal) << "the game died of signal " << end.code << ": " << qPrintable(end.errors);
        EXPECT_EQ(end.code, 1) << qPrintable(end.errors);
        QStringList ours;
        for (const QString& line : end.errors.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("pilemo: ")))
                ours << line;
        }
        ASSERT_EQ(ours.size(), 1) << qPrintable(end.errors);
        EXPECT_TRUE(ours[0].contains(QLatin1String(row.says))) << qPrintable(ours[0]);
        EXPECT_FALSE(end.errors.contains(QStringLiteral("Sanitizer"))) << qPrintable(end.errors);
        return;
    }
    const unsigned long window = mainWindow(x, game);
    ASSERT_NE(window, 0u) << "no main window: " << game.fate();
    ASSERT_TRUE(drawn(x, game, window)) << "no exit button drawn: " << game.fate();
    ASSERT_TRUE(requestClose(x, window));
    const Ended end = ended(game, 5s);
    ASSERT_TRUE(end.finished) << "the close request did not end the game";
    ASSERT_FALSE(end.bySignal) << "the game died of signal " << end.code << ": " << qPrintable(end.errors);
    EXPECT_EQ(end.code, 0) << qPrintable(end.errors);
    EXPECT_FALSE(end.errors.contains(QStringLiteral("Sanitizer"))) << qPrintable(end.errors);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(Rows, EnvironmentRow, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// A display server that takes the connection and never answers: a Unix socket that
// listens and accepts nothing.
class SilentServer {
public:
    // For the display ":N" the X library on Linux tries first the abstract socket named
    // "/tmp/.X11-unix/XN": one that writes no file, needs no network and is private to the
    // test's network namespace.
    SilentServer() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        for (int display = 20000; fd_ >= 0 && display < 21000 && x_ < 0; ++display) {
            if (listensAt("/tmp/.X11-unix/X" + QByteArray::number(display), 1))
                x_ = display;
        }
    }
    // A Wayland socket, NAME in the runtime folder given.
    SilentServer(const QString& folder, const QString& name) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        if (fd_ >= 0 && listensAt(QFile::encodeName(QDir(folder).filePath(name)), 0))
            wayland_ = name;
    }
    ~SilentServer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The display's name, or an empty text when it could not listen.
    QString display() const { return x_ >= 0 ? QStringLiteral(":%1").arg(x_) : wayland_; }

private:
    // Whether it listens at the path, OFFSET bytes into the address (1 for an abstract
    // name, which has no closing zero, as the X library spells it).
    bool listensAt(const QByteArray& path, size_t offset) const
    {
        sockaddr_un address {};
        if (offset + size_t(path.size()) >= sizeof address.sun_path)
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + size_t(path.size()) + (offset == 0 ? 1 : 0));
        return ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0;
    }

    const int fd_;
    int x_ = -1;
    QString wayland_;
};

// How the game is sent to a display that never answers, and which of the two it names.
struct SilenceRow {
    const char* name;
    QStringList arguments;
    bool namesWayland;
};

void PrintTo(const SilenceRow& row, std::ostream* out)
{
    *out << row.name;
}

const SilenceRow SilenceRows[] = {
    {"X", {}, false},
    {"WaylandForcedBesideASetDisplay", {QStringLiteral("-platform"), QStringLiteral("wayland")}, true},
};

class SilentDisplay : public Environment, public ::testing::WithParamInterface<SilenceRow> {};

// Both displays are silent, and DISPLAY is set for either row.
TEST_P(SilentDisplay, IsNamedAfterTenSeconds)
{
    const SilenceRow& row = GetParam();
    const SilentServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "no display number free for the silent server";
    const SilentServer wayland(runtime.path(), QStringLiteral("pilemo-silent-0"));
    ASSERT_FALSE(wayland.display().isEmpty()) << "the silent Wayland socket could not listen";
    TestProcess game;
    ASSERT_TRUE(start(game,
                      environment(QProcessEnvironment::systemEnvironment(),
                                  {QStringLiteral("DISPLAY=") + x.display(), QStringLiteral("QT_QPA_PLATFORM="),
                                   QStringLiteral("WAYLAND_DISPLAY=") + wayland.display()}),
                      {}, row.arguments));
    QElapsedTimer clock;
    clock.start();
    const Ended end = ended(game, 30s);
    ASSERT_TRUE(end.finished) << "the game hung on the silent display";
    ASSERT_FALSE(end.bySignal) << "the game died of signal " << end.code;
    EXPECT_EQ(end.code, 1);
    EXPECT_GE(clock.elapsed(), 9000);
    const QString line = QStringLiteral("pilemo: Pilemo cannot start: the display %1 did not answer within 10 s.\n");
    EXPECT_EQ(end.errors.toStdString(), line.arg((row.namesWayland ? wayland : x).display()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Rows, SilentDisplay, ::testing::ValuesIn(SilenceRows),
                         [](const ::testing::TestParamInfo<SilenceRow>& info) { return std::string(info.param.name); });

// The system's reason, in the locale's own encoding, for a program whose pictures are missing.
TEST_F(Environment, TheSystemsReasonIsWrittenInTheLocalesOwnEncoding)
{
    QTemporaryDir locales;
    ASSERT_TRUE(makeLocale(locales.path(), "ru_RU", "KOI8-R", "ru_RU.KOI8-R"));
    ASSERT_TRUE(makeLocale(locales.path(), "pt_BR", "ISO-8859-1", "pt_BR.ISO-8859-1"));
    // A copy of the program alone, with none of its pictures.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("bin")));
    const QString copy = folder.filePath(QStringLiteral("bin/pilemo"));
    ASSERT_TRUE(QFile::copy(BuildDir + QStringLiteral("bin/pilemo"), copy));
    const struct { const char* locale; QByteArray reason; } cases[] = {
        {"ru_RU.KOI8-R", "\xee\xc5\xd4 \xd4\xc1\xcb\xcf\xc7\xcf \xc6\xc1\xca\xcc\xc1 \xc9\xcc\xc9 \xcb\xc1\xd4\xc1\xcc\xcf\xc7\xc1"},
        {"pt_BR.ISO-8859-1", "Arquivo ou diret\xf3rio inexistente"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        TestProcess game;
        game.setProcessEnvironment(environment(QProcessEnvironment::systemEnvironment(),
                                               {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("LOCPATH=") + locales.path(),
                                                QStringLiteral("LC_ALL=") + QLatin1String(c.locale), QStringLiteral("LANGUAGE=")}));
        game.start(copy, {});
        ASSERT_TRUE(game.waitForStarted(5000));
        ASSERT_EQ(game.endsWithin(20s), 1) << game.fate();
        const QByteArray errors = game.errors();
        EXPECT_TRUE(errors.contains(c.reason)) << errors.toPercentEncoding(" /:.").constData();
    }
}

// A signal together with the state the game must have reached before it is sent.
struct SignalRow {
    const char* name;
    int signal;
    During during;
};

void PrintTo(const SignalRow& row, std::ostream* out)
{
    *out << row.name;
}

// Each of the three signals meets each of the three states, nine rows in all.
const SignalRow SignalRows[] = {
    {"TermWhileWalking", SIGTERM, During::Walking}, {"TermWithTheMenuOpen", SIGTERM, During::MenuOpen},
    {"TermDuringPlay", SIGTERM, During::Play},      {"IntWhileWalking", SIGINT, During::Walking},
    {"IntWithTheMenuOpen", SIGINT, During::MenuOpen}, {"IntDuringPlay", SIGINT, During::Play},
    {"HupWhileWalking", SIGHUP, During::Walking},   {"HupWithTheMenuOpen", SIGHUP, During::MenuOpen},
    {"HupDuringPlay", SIGHUP, During::Play},
};

class SignalSent : public Environment, public ::testing::WithParamInterface<SignalRow> {};

TEST_P(SignalSent, EndsTheGamePromptlyAsTheSignalEndsAnyProgram)
{
    const SignalRow& row = GetParam();
    XSession x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    TestProcess game;
    ASSERT_TRUE(start(game, environment(x.environment(), {})));
    const unsigned long window = mainWindow(x, game);
    ASSERT_NE(window, 0u) << "no main window: " << game.fate();
    ASSERT_TRUE(drawn(x, game, window)) << "no exit button drawn: " << game.fate();
    if (row.during == During::Walking) {
        ASSERT_TRUE(walksOn(x, game, window)) << "the pet was never seen walking: " << game.fate();
    } else if (row.during == During::MenuOpen) {
        x.click(window, B_food.middle());
        ASSERT_NE(x.waitForWindow(game, QStringLiteral("^Food$"), 30s), 0u) << "the food menu did not open: " << game.fate();
    } else if (row.during == During::Play) {
        x.click(window, B_play.middle());
        ASSERT_TRUE(game.waitWhileRunning([&] { return !looksEnabled(x.screenshot(window), Command1); }, 30s))
            << "play did not start: " << game.fate();
    }
    ASSERT_EQ(::kill(pid_t(game.processId()), row.signal), 0);
    const Ended end = ended(game, 2s);
    ASSERT_TRUE(end.finished) << "the game did not end promptly: " << game.fate();
    EXPECT_TRUE(end.bySignal);
    EXPECT_EQ(end.code, row.signal);
    EXPECT_FALSE(end.errors.contains(QStringLiteral("Sanitizer"))) << qPrintable(end.errors);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalSent, ::testing::ValuesIn(SignalRows),
                         [](const ::testing::TestParamInfo<SignalRow>& info) { return std::string(info.param.name); });

// The state letter of the process in /proc ('T' while stopped), or 0 when it cannot be read.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "PID (NAME) STATE ...", where the name may hold spaces and brackets.
    const QByteArray line = stat.readAll();
    const qsizetype name = line.lastIndexOf(')');
    return name >= 0 && name + 2 < line.size() ? line.at(name + 2) : char(0);
}

// How long the game is kept stopped: past its slowest timer while the pet walks (1 s) and
// past a stall (250 ms), so every timer comes back late by a stall. Once the display has
// answered the game has no time-out that a longer stop would reach.
constexpr auto Stop = 2s;

TEST_F(Environment, StoppedForTwoSecondsTheGameCarriesOnAndCloses)
{
    XSession x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    TestProcess game;
    ASSERT_TRUE(start(game, environment(x.environment(), {})));
    const unsigned long window = mainWindow(x, game);
    ASSERT_NE(window, 0u) << "no main window: " << game.fate();
    ASSERT_TRUE(walksOn(x, game, window)) << "the pet was never seen walking: " << game.fate();
    const qint64 pid = game.processId();
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
    ASSERT_TRUE(waitUntil([pid] { return processState(pid) == 'T'; }, 5s)) << "the game did not stop: " << game.fate();
    // The stop under test, watched for its whole length.
    ASSERT_FALSE(waitUntil([pid] { return processState(pid) != 'T'; }, Stop)) << "the game did not stay stopped: " << game.fate();
    ASSERT_EQ(::kill(pid_t(pid), SIGCONT), 0);
    ASSERT_TRUE(walksOn(x, game, window)) << "the pet does not walk on after the stop: " << game.fate();
    ASSERT_TRUE(requestClose(x, window));
    const Ended end = ended(game, 5s);
    ASSERT_TRUE(end.finished) << "the close request did not end the game";
    ASSERT_FALSE(end.bySignal) << "signal " << end.code;
    EXPECT_EQ(end.code, 0) << qPrintable(end.errors);
}

using Games = std::vector<std::unique_ptr<TestProcess>>;

// The first of the games that has ended, or none.
TestProcess* firstEnded(const Games& games)
{
    for (const auto& game : games) {
        if (game->hasEnded())
            return game.get();
    }
    return nullptr;
}

TEST_F(Environment, FiftyGamesOnOneDisplayAllStartAndCloseCleanly)
{
    constexpr int Count = 50;
    XSession x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    Games games;
    for (int i = 0; i < Count; ++i) {
        games.push_back(std::make_unique<TestProcess>());
        ASSERT_TRUE(start(*games.back(), environment(x.environment(), {}))) << "game " << i;
    }
    QList<unsigned long> windows;
    TestProcess* gone = nullptr;
    const bool opened = waitUntil([&] {
        if ((gone = firstEnded(games)))
            return true;
        windows.clear();
        for (unsigned long id : x.windows(QStringLiteral("^Pilemo$")).value_or(QList<unsigned long>())) {
            if (x.windowSize(id) == MainWindowSize)
                windows << id;
        }
        return windows.size() == Count;
    }, 120s);
    ASSERT_EQ(gone, nullptr) << "a game ended before all windows opened: " << gone->fate();
    ASSERT_TRUE(opened) << windows.size() << " of " << Count << " windows opened";
    for (unsigned long window : windows)
        ASSERT_TRUE(requestClose(x, window));
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        const Ended end = ended(*games[i], 30s);
        ASSERT_TRUE(end.finished) << "a game did not close: " << games[i]->fate();
        ASSERT_FALSE(end.bySignal) << "signal " << end.code;
        EXPECT_EQ(end.code, 0) << qPrintable(end.errors);
    }
}

} // namespace
