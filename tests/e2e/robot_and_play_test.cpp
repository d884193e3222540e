/*
 * Two end-to-end tests drive the built game through its X window, sending clicks and keys and
 * judging by screenshots. One calls the robot to a pet that already walks and follows it in from
 * the left, through the play and away again. The other starts play before the pet hatches, clicks
 * the greyed-out buttons, looks for any effect, then times their return against the click that
 * began the game. Both poll with waitWhileRunning and keep the last frame, so a failure can save
 * the picture it was judged on.
 */
#include "running_game.h"

#include <algorithm>
#include <set>

using namespace std::chrono_literals;

namespace {

// The robot's two walking pictures facing the side, "L" or "R".
QList<QImage> robotWalking(const char* side)
{
    const QString facing = QStringLiteral("_F") + QLatin1String(side);
    return {builtRobot(facing + QStringLiteral("1.bmp")), builtRobot(facing + QStringLiteral("2.bmp"))};
}

using RobotFriend = HatchedGame;

TEST_F(RobotFriend, ComesInFromTheLeftEdgeAndPlaysWithThePet)
{
    const QList<QImage> walkingRight = robotWalking("R");
    const QList<QImage> playing = {built(QStringLiteral("frends1.bmp")), built(QStringLiteral("frends2.bmp"))};
    click(window, B_robot);
    // One entry for each screenshot that shows the robot, so a place can repeat when two shots
    // fall within one step.
    QList<int> robotPlaces;
    std::set<int> playPoses;
    Frame frame;
    EXPECT_TRUE(game.waitWhileRunning([&] {
        frame = grab(window);
        if (const auto robot = findAnyOnRow(frame.shot, walkingRight))
            robotPlaces << robot->left;
        if (const auto play = findAnyOnRow(frame.shot, playing))
            playPoses.insert(play->index);
        // The set holds picture indexes 0 and 1, so seeing the same picture twice does not end the
        // wait.
        return playPoses.size() == 2;
    }, 20s)) << "the pet did not show both playing pictures: " << qPrintable(keep(frame.shot, "robot-play"));

    // Must stop the test here, as first() and last() below need a list that is not empty.
    ASSERT_FALSE(robotPlaces.isEmpty()) << "the robot was never seen walking in";
    EXPECT_LE(robotPlaces.first(), 0) << "the robot was first seen at x " << robotPlaces.first()
                                      << ", not coming in at the left edge";
    // Equal neighbours pass as sorted: 0, 0, 8 is fine, 8, 0 is not. A robot that stood still
    // would pass too, hence the next check.
    EXPECT_TRUE(std::is_sorted(robotPlaces.begin(), robotPlaces.end())) << "the robot did not keep walking right";
    EXPECT_GT(robotPlaces.last(), robotPlaces.first()) << "the robot did not move";

    const QList<QImage> walkingLeft = robotWalking("L");
    EXPECT_TRUE(game.waitWhileRunning([&] { frame = grab(window); return findAnyOnRow(frame.shot, walkingLeft).has_value(); }, 8s))
        << "the robot did not walk off after playing: " << qPrintable(keep(frame.shot, "robot-leaves"));
}

bool allLook(const QImage& shot, bool enabled)
{
    // A null screenshot gives false whichever state is asked for, so a failed capture can't pass
    // for all enabled or all greyed out.
    return !shot.isNull() && std::all_of(std::begin(AllButtons), std::end(AllButtons),
                       [&](const Button& button) { return looksEnabled(shot, button) == enabled; });
}

bool anyLooksEnabled(const QImage& shot)
{
    return std::any_of(std::begin(AllButtons), std::end(AllButtons),
                       [&](const Button& button) { return looksEnabled(shot, button); });
}

// Names what the screenshot shows that a click on a button would have brought about,
// were it not greyed out; empty if nothing.
QString effectOfAButton(const XSession& x, TestProcess& game, const QImage& shot)
{
    // Asked first, because an ended game also yields no screenshot and would otherwise be reported
    // as that.
    if (game.hasEnded())
        return QStringLiteral("the game ended");
    if (shot.isNull())
        return QStringLiteral("no screenshot could be taken");
    // No value means the query itself failed, which is kept apart from an empty list, the good
    // case.
    const auto menus = x.windows(QStringLiteral("^Food$"));
    if (!menus)
        return QStringLiteral("the windows could not be listed");
    if (!menus->isEmpty())
        return QStringLiteral("the food menu opened");
    if (showsAt(shot, builtIcon(QStringLiteral("moon02.ico")), SunPlace))
        return QStringLiteral("the moon rose");
    if (findAnyOnRow(shot, robotWalking("R")))
        return QStringLiteral("the robot came");
    for (const char* file : {"d1.bmp", "m1.bmp", "ss1.bmp"}) {
        if (findOnRow(shot, built(QLatin1String(file))))
            return QStringLiteral("the pet showed ") + QLatin1String(file);
    }
    // Holds as an effect only while every button is greyed out, so call this before the game's
    // end.
    if (anyLooksEnabled(shot))
        return QStringLiteral("a button came back");
    return {};
}

// Built on RunningGame rather than HatchedGame, whose SetUp waits until the pet walks: this test
// has to act during the hatching.
class PlayTime : public RunningGame {};

TEST_F(PlayTime, GreysOutEveryButtonIgnoresClicksOnThemAndGivesThemBackTwentySecondsLater)
{
    const unsigned long window = startBuiltGame();
    ASSERT_NE(window, 0u);
    // While it hatches the pet stands still at the egg's place. Sent off right from there
    // it slips past the falling clock and padlock for the whole game, whenever in the
    // hatching the game begins, so nothing stops the game before its end.
    x.key(window, QStringLiteral("Right"));
    const Frame before = grab(window);
    ASSERT_TRUE(allLook(before.shot, true)) << qPrintable(keep(before.shot, "before-play"));
    const Span pressed = click(window, B_play);

    Frame frame;
    EXPECT_TRUE(game.waitWhileRunning([&] { frame = grab(window); return allLook(frame.shot, false); }, 3s))
        << "not every button greyed out: " << qPrintable(keep(frame.shot, "play-greyed"));
    const QList<QImage> walking = walkingPictures();
    std::optional<Sighting> firstStep;
    game.waitWhileRunning([&] { firstStep = findAnyOnRow(grab(window).shot, walking); return firstStep.has_value(); }, 3s);
    // The pictures from index 2 on are taken as the ones facing right.
    const bool walksRight = firstStep && firstStep->index >= 2;
    ASSERT_TRUE(walksRight && firstStep->left > PetPlace.x() && firstStep->left < PetPlace.x() + 34)
        << "the pet did not set off right from the egg's place, so the game began after the hatching";

    for (const Button& button : AllButtons)
        click(window, button);
    QString effect;
    // Read after the last click, so each button's click has at least two seconds to show an
    // effect.
    const qint64 clicked = clock.elapsed();
    game.waitWhileRunning([&] {
        frame = grab(window);
        effect = effectOfAButton(x, game, frame.shot);
        return !effect.isEmpty() || clock.elapsed() > clicked + 2000;
    }, 10s);
    EXPECT_TRUE(effect.isEmpty()) << "a click on a greyed-out button took effect: " << qPrintable(effect) << "; "
                                  << qPrintable(keep(frame.shot, "greyed-click"));

    EXPECT_TRUE(game.waitWhileRunning([&] { frame = grab(window); return anyLooksEnabled(frame.shot); }, 30s))
        << "no button came back: " << qPrintable(keep(frame.shot, "play-end"));
    // The widest gap the two spans allow, so slow captures can't make a return look early. With
    // the click in [1000, 1050] and the shot in [21000, 21060], 21060 is checked against 20900.
    EXPECT_GE(frame.taken.to, pressed.from + 19900) << "a button came back before the game's 20 s were up: "
                                                    << qPrintable(keep(frame.shot, "play-early-end"));
    // Here the narrowest gap counts: in the same example 21000 against 23050, so time spent
    // clicking or capturing is not blamed on the game.
    EXPECT_LE(frame.taken.from, pressed.to + 22000) << "the buttons came back late";
    EXPECT_TRUE(game.waitWhileRunning([&] { frame = grab(window); return allLook(frame.shot, true); }, 3s))
        << "not every button came back: " << qPrintable(keep(frame.shot, "play-back"));
    const QImage sun = builtIcon(QStringLiteral("sun.ico"));
    EXPECT_TRUE(game.waitWhileRunning([&] { frame = grab(window); return showsAt(frame.shot, sun, SunPlace); }, 3s))
        << "the game's end did not bring the walk's sun: " << qPrintable(keep(frame.shot, "play-sun"));
}

} // namespace
