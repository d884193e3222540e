/*
 * Starts the game on each of two Wayland desktops with a sound server of the test's own beside it,
 * and expects the hit to open a sound stream that carries the game's application id.
 */
#include "mutter_session.h"
#include "played_game.h"
#include "sound_session.h"
#include "sway_session.h"

#include <QList>
#include <QMap>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The game on a desktop's Wayland, where Qt's platform has no bell: it plays the
// desktop's sound through the session's PipeWire.
class BellOnDesktop : public PlayedGame {
protected:
    void expectTheHitHeard(const CompositorSession& desktop)
    {
        ASSERT_TRUE(desktop.ready()) << desktop.failure().toStdString();
        SoundSession sound;
        ASSERT_TRUE(sound.ready()) << "the sound server did not start:" << sound.logs().toStdString();
        // Watching begins before the game starts, so that no stream of its can be missed.
        ASSERT_TRUE(sound.watchStreams());
        QProcessEnvironment env = desktop.environment();
        sound.addTo(env);
        start(env);
        const QList<QMap<QString, QString>> streams = bellsOfTheHit(sound);
        ASSERT_FALSE(streams.isEmpty());
        EXPECT_EQ(streams.first().value(QStringLiteral("application.id")), QStringLiteral("io.github.pilemo.pilemo"));
        EXPECT_EQ(QString::fromUtf8(game.errors()), QString());
    }
};

TEST_F(BellOnDesktop, OnMutterTheTargetOnThePetStartsASoundStreamFromTheGameWithinASecond)
{
    // The temporary session lives until the call returns, so the desktop outlasts every check in
    // it.
    expectTheHitHeard(MutterSession());
}

TEST_F(BellOnDesktop, OnSwayTheTargetOnThePetStartsASoundStreamFromTheGameWithinASecond)
{
    expectTheHitHeard(SwaySession());
}

} // namespace
