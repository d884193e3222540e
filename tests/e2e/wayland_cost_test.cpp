// The built game walking on a headless Wayland compositor, as a player's machine pays for
// it: every walking step wakes its main thread little more than Qt's own round of a frame
// needs (the step's tick, the compositor's release of the buffer before and its word that
// the frame was shown), with no wake of its own or of Qt's in every step beside them.

#include "game_screen.h"
#include "weston_session.h"
#include "x_session.h"

#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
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

// The frames the game has sent, each as the damage it told with it, and how many of them
// show the pet moved: damage as high as the pet and wider, wherever the title bar puts the
// client area. A late tick catches up two steps in one frame, which shows the pet moved
// twice as far. A commit with no damage shows nothing new (Qt makes one to take up the
// compositor's configure), so it is no frame.
struct Sent {
    QList<QList<QRect>> frames;
    qsizetype moves = 0;
};

bool showsAMove(const QList<QRect>& damage)
{
    return std::any_of(damage.begin(), damage.end(), [](const QRect& rect) { return rect.height() == 32 && rect.width() > 32; });
}

Sent sent(WestonSession& weston)
{
    static const QRegularExpression commit(QStringLiteral("wl_surface@\\d+\\.commit\\(\\)"));
    static const QRegularExpression damage(QStringLiteral("damage_buffer\\((\\d+), (\\d+), (\\d+), (\\d+)\\)"));
    Sent sent;
    QList<QRect> told;
    for (const QString& line : weston.protocol().split(u'\n')) {
        if (const QRegularExpressionMatch rect = damage.match(line); rect.hasMatch())
            told << QRect(rect.captured(1).toInt(), rect.captured(2).toInt(), rect.captured(3).toInt(), rect.captured(4).toInt());
        if (!commit.match(line).hasMatch() || told.isEmpty())
            continue;
        sent.moves += showsAMove(told) ? 1 : 0;
        sent.frames << told;
        told.clear();
    }
    return sent;
}

// The frames after the first so many that show no move of the pet, a line each with its damage.
std::string framesBesidesMoves(const Sent& sent, qsizetype from)
{
    QStringList lines;
    for (qsizetype i = from; i < sent.frames.size(); ++i) {
        if (showsAMove(sent.frames[i]))
            continue;
        QStringList rects;
        for (const QRect& rect : sent.frames[i])
            rects << QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
        lines << QStringLiteral("frame %1: %2").arg(i).arg(rects.join(u' '));
    }
    return lines.join(u'\n').toStdString();
}

// The main thread's sleeps over each stretch of ten moves, and the moves in it.
struct Stretch {
    qint64 sleeps;
    qsizetype moves;
};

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
    ASSERT_TRUE(game.waitWhileRunning([&] { return sent(weston).moves > 0; }, 30s)) << "the pet never walked: " << game.fate();

    // Ten seconds of walking, with the gauges' changes once a second, in five stretches.
    const Sent before = sent(weston);
    std::optional<qint64> sleeps = sleepsOf(game.processId());
    qsizetype moves = before.moves;
    QList<Stretch> stretches;
    ASSERT_TRUE(game.waitWhileRunning([&] {
        const qsizetype now = sent(weston).moves;
        if (now < moves + 10)
            return false;
        const std::optional<qint64> after = sleepsOf(game.processId());
        if (sleeps && after)
            stretches << Stretch{*after - *sleeps, now - moves};
        sleeps = after;
        moves = now;
        return stretches.size() == 5;
    }, 40s)) << "the pet moved " << sent(weston).moves - before.moves << " times: " << game.fate();
    EXPECT_EQ(framesBesidesMoves(sent(weston), before.frames.size()), "") << "the gauges' changes go out in the step's frame";
    // Three a step, and Qt's check once a second that the compositor still shows the window;
    // a busy machine can add sleeps to a stretch, but a wake of every step adds to them all.
    ASSERT_EQ(stretches.size(), 5) << "the game's main thread could not be read: " << game.fate();
    const Stretch least = *std::min_element(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) {
        return double(a.sleeps) / double(a.moves) < double(b.sleeps) / double(b.moves);
    });
    EXPECT_LE(least.sleeps, 3.5 * double(least.moves)) << "the quietest stretch of " << least.moves << " moves";
}

} // namespace
