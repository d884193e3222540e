// The built game walking on a headless Wayland compositor, as a player's machine pays for
// it: every frame it sends wakes its main thread no more than Qt's own round of a frame
// needs (the step's tick, the compositor's release of the buffer before and its word that
// the frame was shown), with no wake of its own or of Qt's beside them.

#include "game_screen.h"
#include "weston_session.h"
#include "x_session.h"

#include <QFile>
#include <QRegularExpression>

#include <optional>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// How often the thread has gone to sleep of its own accord, or nothing once it is gone.
std::optional<qint64> sleepsOf(qint64 thread)
{
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(thread));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return std::nullopt;
}

qsizetype commits(WestonSession& weston)
{
    static const QRegularExpression commit(QStringLiteral("wl_surface@\\d+\\.commit\\(\\)"));
    return weston.protocol().count(commit);
}

TEST(WaylandCost, AWalkingFrameWakesTheGamesMainThreadAtMostThreeTimes)
{
    WestonSession weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    ASSERT_TRUE(weston.recordProtocol());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    weston.addTo(env);
    TestProcess game;
    game.setProcessEnvironment(env);
    game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
    ASSERT_TRUE(game.waitForStarted(5000));
    // The walking pet's 38 or 39 pixels by 32, wherever the title bar puts the client area.
    static const QRegularExpression walkingStep(QStringLiteral("damage_buffer\\(\\d+, \\d+, 3[89], 32\\)"));
    ASSERT_TRUE(game.waitWhileRunning([&] { return weston.protocol().contains(walkingStep); }, 30s))
        << "the pet never walked: " << game.fate();

    // Ten seconds of walking: fifty steps and the gauges' ten changes, some in frames of their own.
    const std::optional<qint64> sleepsBefore = sleepsOf(game.processId());
    const qsizetype commitsBefore = commits(weston);
    const qsizetype frames = 50;
    ASSERT_TRUE(game.waitWhileRunning([&] { return commits(weston) >= commitsBefore + frames; }, 40s))
        << "the game sent " << commits(weston) - commitsBefore << " frames: " << game.fate();
    const std::optional<qint64> sleepsAfter = sleepsOf(game.processId());
    const qsizetype sent = commits(weston) - commitsBefore;
    ASSERT_TRUE(sleepsBefore && sleepsAfter) << "the game's main thread could not be read: " << game.fate();
    EXPECT_LE(*sleepsAfter - *sleepsBefore, 3 * sent) << "over " << sent << " frames";
}

} // namespace
