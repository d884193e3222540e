#include "at_spi.h"
#include "played_game.h"
#include "silent_server.h"
#include "sound_session.h"
#include "weston_session.h"
#include "x_bell.h"
#include "x_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A tenth of a second of silence, as a WAV file.
QByteArray silentWav()
{
    const quint32 samples = 800;  // 8 kHz, mono, 16 bits
    QByteArray wav;
    const auto put32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char(v >> (8 * i))); };
    const auto put16 = [&](quint16 v) { wav.append(char(v)).append(char(v >> 8)); };
    wav.append("RIFF");
    put32(36 + samples * 2);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    wav.append("data");
    put32(samples * 2);
    wav.append(QByteArray(int(samples * 2), '\0'));
    return wav;
}

// The channel itself: a stream that a plain player starts is seen, with its process id,
// and only under that id.
TEST(SoundSession, SeesThePlaybackStreamAPlayerStarts)
{
    SoundSession sound;
    ASSERT_TRUE(sound.ready()) << "the sound server did not start:" << sound.logs().toStdString();
    ASSERT_TRUE(sound.watchStreams());
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("silence.wav")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(silentWav()) > 0);
    file.close();

    TestProcess player;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    sound.addTo(env);
    player.setProcessEnvironment(env);
    player.start(QStringLiteral("paplay"), {file.fileName()});
    ASSERT_TRUE(player.waitForStarted(5000));
    const qint64 pid = player.processId();
    EXPECT_TRUE(waitUntil([&] { return !sound.streamsOf(pid).isEmpty(); }, 15s)) << "no stream seen from the player";
    EXPECT_EQ(player.endsWithin(15s), 0) << player.fate();
    const QList<QMap<QString, QString>> streams = sound.streamsOf(pid);
    ASSERT_EQ(streams.size(), 1);
    EXPECT_EQ(streams.first().value(QStringLiteral("application.name")), QStringLiteral("paplay"));
    EXPECT_TRUE(sound.streamsOf(QCoreApplication::applicationPid()).isEmpty());
}


// The game on a headless Wayland compositor: Qt's Wayland platform has no bell of its own,
// so the game plays the desktop's.
class WaylandBell : public PlayedGame {
protected:
    void SetUp() override
    {
        PlayedGame::SetUp();
        ASSERT_TRUE(weston.ready()) << "weston did not start";
    }

    void startOnWayland(QProcessEnvironment env)
    {
        weston.addTo(env);
        start(env);
    }

    WestonSession weston;
};

TEST_F(WaylandBell, TheTargetOnThePetStartsTheDesktopsBellWithinASecond)
{
    SoundSession sound;
    ASSERT_TRUE(sound.ready()) << "the sound server did not start:" << sound.logs().toStdString();
    ASSERT_TRUE(sound.watchStreams());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    sound.addTo(env);
    startOnWayland(env);
    const qint64 pid = game.processId();

    const QList<QMap<QString, QString>> streams = bellsOfTheHit(sound);
    ASSERT_FALSE(streams.isEmpty());
    const QMap<QString, QString>& bell = streams.first();
    EXPECT_EQ(bell.value(QStringLiteral("event.id")), QStringLiteral("bell-window-system"));
    EXPECT_EQ(bell.value(QStringLiteral("application.name")), QStringLiteral("Pilemo"));
    EXPECT_EQ(bell.value(QStringLiteral("application.id")), QStringLiteral("io.github.pilemo.pilemo"));
    EXPECT_TRUE(bell.value(QStringLiteral("media.filename")).endsWith(QStringLiteral("/sounds/freedesktop/stereo/bell.oga")))
        << "the bell played " << qPrintable(bell.value(QStringLiteral("media.filename")));

    // The game rings at every tick (10 ms) the target lies on the pet, for a quarter to half a
    // second until the sped-up pet has walked out from under it; a bell rings anew only once
    // the last, a seventh of a second long, has sounded.
    EXPECT_TRUE(game.waitWhileRunning([&] { return targetCameRound(); }, 5s)) << "the target stopped falling";
    EXPECT_LE(sound.streamsOf(pid).size(), 3) << "the bells queued up";
    EXPECT_EQ(QString::fromUtf8(game.errors()), QString());
}

// On X11 the X bell stays, which the desktop turns into its sound: the game plays none itself.
class X11Bell : public PlayedGame {};

TEST_F(X11Bell, TheTargetOnThePetRingsTheXBellAndNoSoundOfTheGamesOwn)
{
    XSession x;
    ASSERT_TRUE(x.ready()) << "the X server did not start";
    QProcessEnvironment env = x.environment();
    XBellEar ear(env.value(QStringLiteral("DISPLAY")));
    ASSERT_TRUE(ear.ready()) << "the X server tells no bells";
    SoundSession sound;
    ASSERT_TRUE(sound.ready()) << "the sound server did not start:" << sound.logs().toStdString();
    ASSERT_TRUE(sound.watchStreams());
    sound.addTo(env);
    start(env);

    const std::optional<Hit> hit = playUntilTheTargetHitsThePet([&] { return ear.heard() > 0; });
    ASSERT_TRUE(hit) << "the target never came down on the pet";
    EXPECT_FALSE(hit->heardEarly) << "the bell rang before the target reached the pet";
    EXPECT_TRUE(game.waitWhileRunning([&] { return ear.heard() > 0; }, 3s)) << "no X bell";
    EXPECT_LE(clock.elapsed() - hit->lastClear, 1000) << "the bell came late";
    EXPECT_TRUE(game.waitWhileRunning([&] { return targetCameRound(); }, 5s)) << "the target stopped falling";
    EXPECT_FALSE(sound.connected(game.processId())) << "the game reached for the sound server on X11";
    EXPECT_EQ(QString::fromUtf8(game.errors()), QString());
}

// Where the bell cannot sound.
enum class Silence {
    NoSoundServer,                 // nothing in the runtime folder
    ASoundServerThatNeverAnswers,  // it takes the game's connection and leaves it at that
    NoSoundTheme,                  // a sound server, but no sound theme in the data folders
};

void PrintTo(Silence silence, std::ostream* os)
{
    *os << (silence == Silence::NoSoundServer ? "NoSoundServer"
            : silence == Silence::NoSoundTheme ? "NoSoundTheme" : "ASoundServerThatNeverAnswers");
}

class WaylandSilence : public WaylandBell, public ::testing::WithParamInterface<Silence> {};

TEST_P(WaylandSilence, TheGamePlaysOnSilently)
{
    QTemporaryDir folder;
    const QByteArray socket = folder.filePath(QStringLiteral("native")).toUtf8();
    std::optional<SilentServer> hanging;
    std::optional<SoundSession> sound;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PULSE_SERVER"));
    if (GetParam() == Silence::ASoundServerThatNeverAnswers) {
        hanging.emplace(socket);
        ASSERT_TRUE(hanging->listening());
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + QString::fromUtf8(socket));
    } else if (GetParam() == Silence::NoSoundTheme) {
        sound.emplace();
        ASSERT_TRUE(sound->ready()) << "the sound server did not start:" << sound->logs().toStdString();
        ASSERT_TRUE(sound->watchStreams());
        sound->addTo(env);
        env.insert(QStringLiteral("XDG_DATA_DIRS"), folder.path());
    }
    startOnWayland(env);

    const std::optional<Hit> hit = playUntilTheTargetHitsThePet([] { return false; });
    ASSERT_TRUE(hit) << "the target never came down on the pet";
    // Hit, the pet walks four times as fast: 100 pixels in 0.75 s, where a tick held up by the bell would keep it in place.
    const int from = hit->petLeft;
    std::optional<int> left;
    EXPECT_TRUE(game.waitWhileRunning([&] { return (left = petLeft()) && std::abs(*left - from) >= 100; }, 1500ms))
        << "the pet went from " << from << " only to " << left.value_or(-1);
    EXPECT_TRUE(game.waitWhileRunning([&] { return targetCameRound(); }, 5s)) << "the target stopped falling";
    if (hanging) {
        EXPECT_TRUE(hanging->connectedWithin(0)) << "the game never reached for the sound server";
    }
    if (sound) {
        EXPECT_TRUE(sound->connected(game.processId())) << "the game never reached for the sound server";
        EXPECT_TRUE(sound->streamsOf(game.processId()).isEmpty());
    }
    EXPECT_EQ(QString::fromUtf8(game.errors()), QString());
}

INSTANTIATE_TEST_SUITE_P(Servers, WaylandSilence,
                         ::testing::Values(Silence::NoSoundServer, Silence::ASoundServerThatNeverAnswers, Silence::NoSoundTheme),
                         [](const ::testing::TestParamInfo<Silence>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

} // namespace
