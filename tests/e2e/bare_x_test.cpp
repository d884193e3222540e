// The built game on a bare X server, as in CI or a display of its own: no session bus,
// no desktop. It must leave nothing running once it ends, and end cleanly when the
// server dies under it.

#include "game_screen.h"
#include "x_session.h"

#include <QDir>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/prctl.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct ProcessInfo {
    qint64 pid;
    qint64 parent;
    QString name;
};

// Every live process: its id, its parent's and its name (zombies are dead already).
QList<ProcessInfo> processes()
{
    QList<ProcessInfo> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QString line = QString::fromUtf8(stat.readAll());
        const qsizetype close = line.lastIndexOf(u')');
        const QStringList rest = line.mid(close + 2).split(u' ');
        if (close < 0 || rest.size() < 2 || rest[0] == u"Z")
            continue;
        found << ProcessInfo{pid, rest[1].toLongLong(), line.mid(line.indexOf(u'(') + 1, close - line.indexOf(u'(') - 1)};
    }
    return found;
}

// The live descendants of this test, apart from the X server and what it started.
QStringList descendantsBesides(qint64 server)
{
    const QList<ProcessInfo> all = processes();
    QList<qint64> ours{::getpid()};
    QStringList names;
    for (qsizetype i = 0; i < ours.size(); ++i) {
        for (const ProcessInfo& process : all) {
            if (process.parent == ours[i] && process.pid != server) {
                ours << process.pid;
                names << QStringLiteral("%1 (%2)").arg(process.name).arg(process.pid);
            }
        }
    }
    return names;
}

class BareX : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whatever the game starts and leaves behind is handed to this test, not to init.
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        ASSERT_TRUE(x.ready()) << "Xvfb did not start";
        ASSERT_TRUE(runtime.isValid());
        QProcessEnvironment env = x.environment();
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        // An empty runtime folder: no user bus to find there either.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        game.setProcessEnvironment(env);
        game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
        ASSERT_TRUE(game.waitForStarted(5000));
        window = waitForMainWindow(x, game, 30s);
        ASSERT_NE(window, 0u) << "no main window: " << game.fate();
    }

    XSession x;
    QTemporaryDir runtime;
    TestProcess game;
    unsigned long window = 0;
};

TEST_F(BareX, TheGameLeavesNoProcessRunningOnceItEnds)
{
    ASSERT_TRUE(game.waitWhileRunning([&] { return !descendantsBesides(x.serverPid()).isEmpty(); }, 1s))
        << "the game is not seen among this test's processes: " << game.fate();
    x.click(window, Command1.middle());
    ASSERT_EQ(game.endsWithin(5s), 0) << game.fate();
    const QStringList left = descendantsBesides(x.serverPid());
    EXPECT_TRUE(left.isEmpty()) << "still running: " << qPrintable(left.join(QStringLiteral(", ")));
}

// Once the window has drawn its captions, so the fonts are loaded when the server dies.
TEST_F(BareX, TheXServerDyingEndsTheGameWithStatusOneAndQtsReason)
{
    ASSERT_TRUE(game.waitWhileRunning([&] { return looksEnabled(x.screenshot(window), Command1); }, 10s))
        << "no exit button drawn: " << game.fate();
    ASSERT_EQ(::kill(pid_t(x.serverPid()), SIGKILL), 0);
    const int status = game.endsWithin(10s);
    ASSERT_TRUE(game.hasEnded()) << "the game hung when its X server died";
    EXPECT_EQ(status, 1) << "status -1: the game died of a signal, dumping core; " << game.fate();
    const QString errors = QString::fromUtf8(game.errors());
    EXPECT_TRUE(errors.contains(QStringLiteral("The X11 connection broke"))) << qPrintable(errors);
    // In a sanitizer build, a report of its own would follow Qt's line.
    EXPECT_FALSE(errors.contains(QStringLiteral("Sanitizer"))) << qPrintable(errors);
}

} // namespace
