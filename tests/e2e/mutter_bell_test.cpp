#include "mutter_session.h"
#include "played_game.h"
#include "sound_session.h"

#include <QList>
#include <QMap>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The game on mutter's Wayland, where Qt's platform has no bell: it plays the desktop's
// sound through the session's PipeWire.
class MutterBell : public PlayedGame {};

TEST_F(MutterBell, TheTargetOnThePetStartsASoundStreamFromTheGameWithinASecond)
{
    MutterSession mutter;
    ASSERT_TRUE(mutter.ready()) << mutter.failure().toStdString();
    SoundSession sound;
    ASSERT_TRUE(sound.ready()) << "the sound server did not start:" << sound.logs().toStdString();
    ASSERT_TRUE(sound.watchStreams());
    QProcessEnvironment env = mutter.environment();
    sound.addTo(env);
    start(env);
    const QList<QMap<QString, QString>> streams = bellsOfTheHit(sound);
    ASSERT_FALSE(streams.isEmpty());
    EXPECT_EQ(streams.first().value(QStringLiteral("application.id")), QStringLiteral("io.github.pilemo.pilemo"));
    EXPECT_EQ(QString::fromUtf8(game.errors()), QString());
}

} // namespace
