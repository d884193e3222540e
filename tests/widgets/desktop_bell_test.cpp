#include "qt/desktop_bell.h"

#include "silent_server.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A sound server that takes the bell's connection and never answers it, as a server that
// hangs does: the game's thread neither rings nor ends any later for it.
TEST(DesktopBell, NeitherRingsNorTheEndWaitForASoundServerThatNeverAnswers)
{
    QTemporaryDir folder;
    const QByteArray socket = folder.filePath(QStringLiteral("native")).toUtf8();
    const SilentServer server(socket);
    ASSERT_TRUE(server.listening());
    qputenv("PULSE_SERVER", "unix:" + socket);
    QElapsedTimer clock;
    qint64 ringing = 0;
    bool reached = false;
    clock.start();
    {
        DesktopBell bell(QStringLiteral("A test's bell"));
        bell.ring();
        // The bell's thread connects, then waits for an answer that never comes.
        reached = server.connectedWithin(5000);
        const qint64 connected = clock.elapsed();
        for (int i = 0; i < 100; ++i)
            bell.ring();
        ringing = clock.elapsed() - connected;
        clock.restart();
    }
    const qint64 ending = clock.elapsed();
    qunsetenv("PULSE_SERVER");
    EXPECT_TRUE(reached) << "the bell never reached for the sound server";
    EXPECT_LT(ringing, 100) << "a hundred rings took " << ringing << " ms";
    EXPECT_LT(ending, 2000) << "the bell took " << ending << " ms to end";
}

} // namespace
