// The built game's command line: help and the version without a display, a clear refusal
// of anything else, and a clear line where there is no display to open.

#include "x_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The two parts are joined with nothing between them, so PILEMO_BUILD_DIR has to end in a slash.
const QString Program = QString::fromUtf8(PILEMO_BUILD_DIR) + QStringLiteral("bin/pilemo");

struct Ended {
    int status = -1;  // -1: still running after the wait, or killed by a signal
    QString out;
    QString err;
};

// The environment of a session with no display at all.
QProcessEnvironment withoutDisplay()
{
    // All else stays as the tests have it; QT_QPA_PLATFORM goes as well, since it alone could give
    // Qt a platform that needs no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Runs the program to its end, or for 20 seconds at most, and then collects what it wrote; a game
// that opens instead of ending comes back with status -1 rather than hanging the test.
Ended run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    TestProcess game;
    game.setProcessEnvironment(env);
    game.start(program, args);
    Ended ended;
    ended.status = game.endsWithin(20s);
    ended.out = QString::fromLocal8Bit(game.readAllStandardOutput());
    ended.err = QString::fromLocal8Bit(game.errors());
    return ended;
}

TEST(CommandLine, HelpAndVersionPrintAndEndWithStatusZeroWithoutADisplay)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const Ended ended = run(Program, {QString::fromLatin1(option)}, withoutDisplay());
        EXPECT_EQ(ended.status, 0) << qPrintable(ended.err);
        // The usage line names the program by the very path it was started with, and has to be the
        // first thing written.
        EXPECT_TRUE(ended.out.startsWith(QStringLiteral("Usage: ") + Program + QStringLiteral(" [options]\n"))) << qPrintable(ended.out);
        for (const char* listed : {"-h, --help", "-v, --version"})
            EXPECT_TRUE(ended.out.contains(QString::fromLatin1(listed))) << listed;
        // The bare words are looked for, so a mention anywhere in the help text fails, not just a
        // listed switch.
        for (const char* qts : {"platform", "session"})
            EXPECT_FALSE(ended.out.contains(QString::fromLatin1(qts))) << "Qt's own switches are not the game's to list";
        EXPECT_EQ(ended.err, QString());
    }
    for (const char* option : {"--version", "-v"}) {
        SCOPED_TRACE(option);
        const Ended ended = run(Program, {QString::fromLatin1(option)}, withoutDisplay());
        EXPECT_EQ(ended.status, 0) << qPrintable(ended.err);
        // PILEMO_VERSION is a string literal pasted between the other two, so 1.2 would give
        // exactly "pilemo 1.2" and a line end.
        EXPECT_EQ(ended.out, QStringLiteral("pilemo " PILEMO_VERSION "\n"));
        EXPECT_EQ(ended.err, QString());
    }
}

// With a display there the game could open, so a --help that was passed over would leave it
// running and give -1 here, not 0.
TEST(CommandLine, HelpOnADisplayEndsWithoutOpeningTheGame)
{
    const XSession x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    const Ended ended = run(Program, {QStringLiteral("--help")}, x.environment());
    EXPECT_EQ(ended.status, 0) << qPrintable(ended.err);
    EXPECT_TRUE(ended.out.startsWith(QStringLiteral("Usage: "))) << qPrintable(ended.out);
}

TEST(CommandLine, AnyOtherArgumentIsNamedOnOneLineWithAHintAndStatusTwo)
{
    // The quotes are part of what is looked for, so each argument is named whole: -hv is 'hv', not
    // h and v apart. A wrong argument after --help or --version still wins over them, and
    // -platform and -session with no value after them are refused with their dash.
    const struct { QStringList args; const char* named; } cases[] = {
        {{QStringLiteral("--bogus")}, "'bogus'"},
        {{QStringLiteral("-x")}, "'x'"},
        {{QStringLiteral("-hv")}, "'hv'"},
        {{QStringLiteral("level2")}, "'level2'"},
        {{QStringLiteral("--help"), QStringLiteral("--fullscreen")}, "'fullscreen'"},
        {{QStringLiteral("--version"), QStringLiteral("save.txt")}, "'save.txt'"},
        {{QStringLiteral("-platform")}, "'-platform'"},
        {{QStringLiteral("-session")}, "'-session'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        // There is no display either, so status 2 instead of 1 shows that the arguments are judged
        // before the display.
        const Ended ended = run(Program, c.args, withoutDisplay());
        EXPECT_EQ(ended.status, 2);
        EXPECT_EQ(ended.out, QString());
        // One line end in all, and the next check puts it last: a single finished line.
        EXPECT_EQ(ended.err.count(u'\n'), 1) << qPrintable(ended.err);
        EXPECT_TRUE(ended.err.endsWith(u'\n'));
        EXPECT_TRUE(ended.err.startsWith(QStringLiteral("pilemo: "))) << qPrintable(ended.err);
        EXPECT_TRUE(ended.err.contains(QString::fromLatin1(c.named))) << qPrintable(ended.err);
        EXPECT_TRUE(ended.err.contains(QStringLiteral("pilemo --help"))) << qPrintable(ended.err);
    }
}

TEST(CommandLine, WithNoDisplayTheGameSaysSoOnOneLineWithStatusOne)
{
    // A session manager restarts the game with Qt's -session, which is Qt's to read; Qt
    // takes no platform from -platform=NAME.
    for (const QStringList& args : {QStringList(), QStringList{QStringLiteral("-session"), QStringLiteral("10d8e3f1a2")},
                                    QStringList{QStringLiteral("-platform=offscreen")}}) {
        SCOPED_TRACE(qPrintable(args.join(u' ')));
        const Ended ended = run(Program, args, withoutDisplay());
        EXPECT_EQ(ended.status, 1) << "Qt's abort ends with a signal";
        EXPECT_EQ(ended.err, QStringLiteral("pilemo: Pilemo needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"));
        EXPECT_EQ(ended.out, QString());
    }
}

// A copy of the program alone, with none of its pictures: once past the display it stops
// at its start-up check, which tells the two apart.
TEST(CommandLine, APlatformForcedWithoutADisplayIsLeftToQt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // QFile::copy makes no folders, so bin has to be there first; it does carry over the
    // permissions, so the copy can be run.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("bin")));
    const QString copy = folder.filePath(QStringLiteral("bin/pilemo"));
    ASSERT_TRUE(QFile::copy(Program, copy));
    QProcessEnvironment forced = withoutDisplay();
    forced.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const struct { const char* how; QStringList args; QProcessEnvironment env; } cases[] = {
        {"-platform offscreen", {QStringLiteral("-platform"), QStringLiteral("offscreen")}, withoutDisplay()},
        {"QT_QPA_PLATFORM=offscreen", {}, forced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const Ended ended = run(copy, c.args, c.env);
        // Status 1 is also what a missing display gives, so only the two messages below show how
        // far the game came.
        EXPECT_EQ(ended.status, 1);
        EXPECT_TRUE(ended.err.contains(QStringLiteral("pilemo: Pilemo cannot start: "))) << qPrintable(ended.err);
        EXPECT_FALSE(ended.err.contains(QStringLiteral("graphical display"))) << qPrintable(ended.err);
    }
}

} // namespace
