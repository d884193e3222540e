// The built game walking on a headless Wayland compositor, as a player's machine pays for
// it: every walking step wakes its main thread little more than Qt's own round of a frame
// needs (the step's tick, the compositor's release of the buffer before and its word that
// the frame was shown), with no wake of its own or of Qt's in every step beside them.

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

// The frames the game has sent and those among them that show a walking step, by the
// pet's damage: 38 or 39 pixels by 32, wherever the title bar puts the client area.
struct Sent {
    qsizetype frames;
    qsizetype steps;
};

Sent sent(WestonSession& weston)
{
    static const QRegularExpression frame(QStringLiteral("wl_surface@\\d+\\.commit\\(\\)"));
    static const QRegularExpression step(QStringLiteral("damage_buffer\\(\\d+, \\d+, 3[89], 32\\)"));
    const QString record = weston.protocol();
    return {record.count(frame), record.count(step)};
}

TEST(WaylandCost, AWalkingStepIsOneFrameAndWakesTheGamesMainThreadLittleMoreThanThreeTimes)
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
    ASSERT_TRUE(game.waitWhileRunning([&] { return sent(weston).steps > 0; }, 30s)) << "the pet never walked: " << game.fate();

    // Ten seconds of walking, with the gauges' changes once a second.
    const std::optional<qint64> sleepsBefore = sleepsOf(game.processId());
    const Sent before = sent(weston);
    ASSERT_TRUE(game.waitWhileRunning([&] { return sent(weston).steps >= before.steps + 50; }, 40s))
        << "the pet took " << sent(weston).steps - before.steps << " steps: " << game.fate();
    const std::optional<qint64> sleepsAfter = sleepsOf(game.processId());
    const Sent after = sent(weston);
    const qsizetype steps = after.steps - before.steps;
    EXPECT_EQ(after.frames - before.frames, steps) << "the gauges' changes go out in the step's frame";
    ASSERT_TRUE(sleepsBefore && sleepsAfter) << "the game's main thread could not be read: " << game.fate();
    // Three a step, and Qt's check once a second that the compositor still shows the window.
    EXPECT_LE(*sleepsAfter - *sleepsBefore, 3.5 * double(steps)) << "over " << steps << " steps";
}

} // namespace
