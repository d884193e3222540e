#include "compositor_session.h"
#include "game_screen.h"
#include "kwin_session.h"
#include "mutter_session.h"
#include "x_session.h"

#include <memory>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

enum class Desktop { MutterWayland, MutterX11, KWinWayland };

std::string nameOf(const ::testing::TestParamInfo<Desktop>& info)
{
    switch (info.param) {
    case Desktop::MutterWayland: return "MutterWayland";
    case Desktop::MutterX11: return "MutterX11";
    case Desktop::KWinWayland: return "KWinWayland";
    }
    return "?";
}

// The game on a real desktop compositor, seen and driven through the compositor alone.
class OnDesktop : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        switch (GetParam()) {
        case Desktop::MutterWayland: desktop = std::make_unique<MutterSession>(); break;
        case Desktop::MutterX11:
            x = std::make_unique<XSession>();
            ASSERT_TRUE(x->ready()) << "Xvfb did not start";
            desktop = std::make_unique<MutterSession>(*x);
            break;
        case Desktop::KWinWayland: desktop = std::make_unique<KWinSession>(); break;
        }
        ASSERT_TRUE(desktop->ready()) << desktop->failure().toStdString();
    }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << "when the case failed, " << game.fate();
    }

    void startGame()
    {
        game.setProcessEnvironment(desktop->environment());
        game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
        ASSERT_TRUE(game.waitForStarted(5000));
    }

    // Where the main window's client area stands on the screen, found by the sun or the
    // moon at its place, with the screenshot it was found in; nothing once the game has
    // ended or the timeout has passed.
    std::optional<QPoint> waitForClientArea(QImage& shot, std::chrono::milliseconds timeout = 30s)
    {
        const QImage sky[] = {builtIcon(QStringLiteral("sun.ico")), builtIcon(QStringLiteral("moon02.ico"))};
        std::optional<QPoint> origin;
        game.waitWhileRunning([&] {
            shot = desktop->screenshot();
            for (const QImage& body : sky) {
                if (const auto found = findOnScreen(shot, body))
                    return (origin = *found - SunPlace).has_value();
            }
            return false;
        }, timeout);
        return origin;
    }

    // The main window's client area as the screenshot shows it.
    static QImage clientArea(const QImage& shot, QPoint origin) { return shot.copy(QRect(origin, MainWindowSize)); }

    std::unique_ptr<XSession> x;
    std::unique_ptr<CompositorSession> desktop;
    TestProcess game;
};

TEST_P(OnDesktop, AScreenshotShowsThePetWalking)
{
    startGame();
    QImage shot;
    const auto origin = waitForClientArea(shot);
    ASSERT_TRUE(origin) << "the sky's sun or moon is nowhere on the screen";
    std::optional<int> firstPlace;
    EXPECT_TRUE(game.waitWhileRunning([&] {
        const auto seen = findAnyOnRow(clientArea(desktop->screenshot(), *origin), walkingPictures());
        if (seen && !firstPlace)
            firstPlace = seen->left;
        return seen && seen->left != *firstPlace;
    }, 15s)) << "no pet walking from place to place";
}

TEST_P(OnDesktop, CtrlQEndsTheGameWithStatusZero)
{
    startGame();
    QImage shot;
    ASSERT_TRUE(waitForClientArea(shot)) << "no main window on the screen";
    ASSERT_TRUE(desktop->press({Control, KeyQ})) << "the compositor refused the keys";
    EXPECT_EQ(game.endsWithin(5s), 0);
    EXPECT_EQ(game.errors(), QByteArray());
}

TEST_P(OnDesktop, AClickOnExitEndsTheGameWithStatusZero)
{
    startGame();
    QImage shot;
    const auto origin = waitForClientArea(shot);
    ASSERT_TRUE(origin) << "no main window on the screen";
    // The button waits for the egg to hatch.
    ASSERT_TRUE(game.waitWhileRunning([&] { return looksEnabled(clientArea(desktop->screenshot(), *origin), Command1); }, 15s))
        << "the exit button stays greyed out";
    ASSERT_TRUE(desktop->click(*origin + Command1.middle())) << "the compositor refused the click";
    EXPECT_EQ(game.endsWithin(5s), 0);
    EXPECT_EQ(game.errors(), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop, ::testing::Values(Desktop::MutterWayland, Desktop::MutterX11, Desktop::KWinWayland),
                         nameOf);

} // namespace
