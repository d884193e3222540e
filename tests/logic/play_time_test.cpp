/*
 * Plays the falling-object game and checks how objects fall, touch the pet, restart and end the
 * game. The fixture hatches the pet on the virtual clock, puts it back at its design place and
 * clicks the play button, so a game is already running when a test body starts. Tests then either
 * put an object just above a chosen place and call Timer3_Timer by hand for a single tick, or let
 * the scheduler run the timers with runUntil. I4 and I5 stop the pet, I6 speeds it up, and Timer4
 * ends the game after 20 seconds.
 */
#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

const qint64 Hatched = 4200;

// Play time with the pet standing at its design place: Left 3840, Top 5160, 480 x 480.
class PlayTime : public GameTest {
protected:
    PlayTime()
    {
        // The pet must be moved back after this run, since the touch cases are worked out from a
        // left of 3840. The game then begins at 4200 ms, which is why tests measure the end from
        // now() and not from zero.
        runUntil(Hatched);
        form.Image1.left = 3840;
        form.B_play_Click();
    }

    std::vector<Element*> buttons() const
    {
        return {&form.Command1, &form.B_death, &form.B_Go, &form.B_Sleep,
                &form.B_play, &form.B_robot, &form.B_food, &form.B_med};
    }
    // True only when all the buttons agree with the argument, so a mixed state fails both
    // buttonsEnabled(true) and buttonsEnabled(false).
    bool buttonsEnabled(bool on) const
    {
        for (const Element* button : buttons()) {
            if (button->enabled != on)
                return false;
        }
        return true;
    }
    // Puts the object where one more fall of 20 twips brings it to the place.
    void placeBeforeFall(Element& object, float left, float top)
    {
        // The tick moves the object first and tests for a touch afterwards, so a wanted top of
        // 5160 is set as 5140 here.
        object.left = left;
        object.top = top - 20;
    }
    // Timer4 is left out on purpose of the check: a stop halts the pet and the objects, while the
    // game's 20 second clock runs on.
    bool stopped() const { return !form.Timer1.enabled() && !form.Timer3.enabled(); }
};

TEST_F(PlayTime, TheButtonGreysOutEveryButtonAndStartsTheClocks)
{
    EXPECT_TRUE(buttonsEnabled(false));
    EXPECT_EQ(game.shared.PetState, PetState::P);
    EXPECT_TRUE(form.Timer3.enabled());
    EXPECT_TRUE(form.Timer4.enabled());
    EXPECT_EQ(form.Timer1.interval(), 200);
    EXPECT_EQ(form.I4.top, -600) << "the first game starts from the design places";
    EXPECT_EQ(form.I5.top, -500);
    EXPECT_EQ(form.I6.top, -1200);
}

TEST_F(PlayTime, ObjectsFallTwentyTwipsEveryTenMilliseconds)
{
    // A tick each 10 ms makes 100 ticks in the second, so I4 goes from -600 to 1400, still well
    // above the pet at 5160.
    const qint64 started = game.scheduler.now();
    runUntil(started + 1000);
    EXPECT_EQ(form.I4.top, -600 + 100 * 20);
    EXPECT_EQ(form.I5.top, -500 + 100 * 20);
    EXPECT_EQ(form.I6.top, -1200 + 100 * 20);
    EXPECT_EQ(form.I4.left, 3480) << "falling does not move sideways";
}

struct TouchCase {
    const char* what;
    float left;
    float top;  // after this tick's fall
    bool touches;
};

void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.what; }

// PlayTime already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Touch : public PlayTime, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(Touch, OnlyAnOverlapStopsTheGame)
{
    const TouchCase& c = GetParam();
    placeBeforeFall(form.I4, c.left, c.top);
    form.Timer3_Timer();
    EXPECT_EQ(form.I4.top, c.top);
    EXPECT_EQ(stopped(), c.touches);
}

// Touching edges do not count as an overlap. At top 4680 the object's bottom is 4680 + 480 = 5160,
// level with the pet's top, and the game goes on; at 4681 it stops. The quarter twip cases show
// that places are compared as fractions, without rounding to twips or pixels.
INSTANTIATE_TEST_SUITE_P(Edges, Touch, ::testing::Values(
    TouchCase{"bottom edge on the pet's top", 3840, 5160 - 480, false},
    TouchCase{"one twip into the pet from above", 3840, 5160 - 479, true},
    TouchCase{"top edge on the pet's bottom", 3840, 5640, false},
    TouchCase{"one twip into the pet from below", 3840, 5639, true},
    TouchCase{"right edge on the pet's left", 3840 - 480, 5160, false},
    TouchCase{"a quarter twip into the pet from the left", 3840 - 479.75f, 5160, true},
    TouchCase{"left edge on the pet's right", 4320, 5160, false},
    TouchCase{"a quarter twip into the pet from the right", 4319.75f, 5160, true},
    TouchCase{"side by side but above", 3840, 4000, false}));

TEST_F(PlayTime, AnObjectRestartsOnlyOncePastTheWindowsOuterHeight)
{
    // The restart needs a top greater than the height of 7395: the first tick lands exactly on it
    // and changes nothing, the second reaches 7415 and sends the object back to -480.
    game.scene.outerGeometry = QRectF(0, 0, 8445, 7395);
    form.I4.left = 100;
    placeBeforeFall(form.I4, 100, 7395);
    form.Timer3_Timer();
    EXPECT_EQ(form.I4.top, 7395) << "level with the height: not yet";
    EXPECT_EQ(form.I4.left, 100);
    form.Timer3_Timer();
    EXPECT_EQ(form.I4.top, -480);
    EXPECT_GE(form.I4.left, 0);
    EXPECT_LT(form.I4.left, 8445);
}

TEST_F(PlayTime, TheFirstRestartsAreTheSameOnEveryRun)
{
    // The fixed generator's first four draws times the design width of 8205 twips, rounded down.
    const float expected[] = {6684.8076171875f, 1111.5882568359375f, 7432.02197265625f, 6851.2451171875f};
    // Only I4 gets past the bottom here. I5 and I6 start at -500 and -1200 and fall 80 twips in
    // these four ticks, so they take no draws and the order of the expected values holds.
    for (float left : expected) {
        form.I4.top = 6825;
        form.Timer3_Timer();
        EXPECT_EQ(form.I4.left, left);
        EXPECT_EQ(form.I4.top, -480);
    }
}

TEST_F(PlayTime, AClockOrAPadlockStopsThePetWithoutCuttingTheTickShort)
{
    for (Element* hitter : {&form.I4, &form.I5}) {
        SCOPED_TRACE(hitter->name.toStdString());
        form.B_play_Click();
        // The play button does not start Timer1, and the first round's stop turned it off. Without
        // this line the second round could not show that the padlock stops it.
        form.Timer1.setEnabled(true);
        placeBeforeFall(*hitter, 3840, 5160);
        const float targetTop = form.I6.top;
        form.Timer3_Timer();
        EXPECT_TRUE(stopped());
        EXPECT_EQ(shown(form.Image1), QStringLiteral("d2.bmp"));
        EXPECT_TRUE(buttonsEnabled(true));
        EXPECT_EQ(game.shared.PetState, PetState::P);
        EXPECT_TRUE(form.Timer4.enabled());
        EXPECT_EQ(form.I6.top, targetTop + 20) << "the target still fell in the same tick";
        // A new game does not move the objects back, so a hitter left on the pet would stop the
        // next round as well.
        hitter->top = -3000;
    }
}

TEST_F(PlayTime, TwoStopsInOneTickEndTheSameAsOne)
{
    placeBeforeFall(form.I4, 3840, 5160);
    placeBeforeFall(form.I5, 3900, 5200);
    form.Timer3_Timer();
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(buttonsEnabled(true));
    EXPECT_EQ(shown(form.Image1), QStringLiteral("d2.bmp"));
}

TEST_F(PlayTime, AStopFollowedByTheTargetLeavesTheTickStoppedAtFiftyMilliseconds)
{
    placeBeforeFall(form.I4, 3840, 5160);
    // I4's stop turns Timer1 off, then I6's touch in the same tick sets its interval to 50 without
    // turning it on again.
    placeBeforeFall(form.I6, 3700, 5300);
    form.Timer3_Timer();
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_EQ(form.Timer1.interval(), 50);
    EXPECT_EQ(platform.beeps, 1);
}

TEST_F(PlayTime, TheTargetSpeedsThePetUpAndBeepsOnEveryTickItOverlaps)
{
    placeBeforeFall(form.I6, 3840, 4620);
    int overlapping = 0;
    for (int tick = 0; tick < 60; ++tick) {
        const int before = platform.beeps;
        form.Timer3_Timer();
        // The tops run from 4620 to 5800 in steps of 20. Those strictly between 4680 and 5640 are
        // 4700 to 5620, which makes the 47 overlapping ticks counted below.
        const bool overlaps = form.I6.top + 480 > 5160 && form.I6.top < 5640;
        overlapping += overlaps;
        EXPECT_EQ(platform.beeps - before, overlaps ? 1 : 0) << form.I6.top;
    }
    EXPECT_EQ(overlapping, 47);
    EXPECT_EQ(form.Timer1.interval(), 50);
    EXPECT_TRUE(form.Timer1.enabled());
    EXPECT_TRUE(form.Timer3.enabled());
}

TEST_F(PlayTime, APetSpedUpWalksEveryFiftyMillisecondsUntilTheEnd)
{
    placeBeforeFall(form.I6, 3840, 5000);
    form.Timer3_Timer();
    // Out of reach for the whole run: 500 ms is 50 falls, which bring it only to -2000. The pet
    // meanwhile takes 500 / 50 = 10 steps of 100 twips.
    form.I6.top = -3000;
    const float left = form.Image1.left;
    runUntil(game.scheduler.now() + 500);
    EXPECT_EQ(form.Image1.left, left - 10 * 100);
    EXPECT_EQ(form.Timer1.interval(), 50);
}

TEST_F(PlayTime, PlayingAgainAfterAStopStopsAgainAtOnce)
{
    placeBeforeFall(form.I4, 3840, 5160);
    form.Timer3_Timer();
    ASSERT_TRUE(stopped());
    form.B_play_Click();
    EXPECT_TRUE(buttonsEnabled(false));
    EXPECT_TRUE(form.Timer3.enabled());
    EXPECT_FALSE(form.Timer1.enabled()) << "the play button never starts the animation tick";
    // One fall takes I4 from 5160 to 5180, still over the pet, so a single 10 ms tick is enough to
    // stop the game again.
    runUntil(game.scheduler.now() + 10);
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(buttonsEnabled(true));
}

TEST_F(PlayTime, AnActivityStartedAfterAStopIsEndedByTheClockAtTwentySeconds)
{
    const qint64 started = game.scheduler.now();
    placeBeforeFall(form.I4, 3840, 5160);
    form.Timer3_Timer();
    ASSERT_TRUE(stopped());
    form.Image1_Click();  // the pet got up
    game.shared.Vigour = 10;  // tired enough to sleep past the end of the game
    form.B_Sleep_Click();
    runUntil(started + 19'999);
    EXPECT_EQ(game.shared.PetState, PetState::S);
    EXPECT_TRUE(form.Timer4.enabled());
    runUntil(started + 20'000);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(shown(form.Im_sun), QStringLiteral("sun.ico"));
    EXPECT_FALSE(form.Timer4.enabled());
}

TEST_F(PlayTime, TheGameAlwaysEndsTwentySecondsAfterItBeganThroughTheWalkButton)
{
    const qint64 started = game.scheduler.now();
    game.shared.Satiety = 10'000;
    runUntil(started + 19'999);
    EXPECT_TRUE(form.Timer4.enabled());
    runUntil(started + 20'000);
    EXPECT_TRUE(buttonsEnabled(true));
    EXPECT_FALSE(form.Timer3.enabled());
    EXPECT_FALSE(form.Timer4.enabled());
    EXPECT_TRUE(form.Timer1.enabled());
    EXPECT_EQ(form.Timer1.interval(), 200);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(shown(form.Im_sun), QStringLiteral("sun.ico"));
    // These places differ from the -600, -500 and -1200 of the first game, so a later game starts
    // with the objects higher up.
    EXPECT_EQ(form.I4.top, -800);
    EXPECT_EQ(form.I5.top, -2000);
    EXPECT_EQ(form.I6.top, -3000);
    // Another 40 seconds would hold two more 20 second periods if Timer4 were still running.
    runUntil(started + 60'000);
    EXPECT_FALSE(form.Timer4.enabled()) << "the end comes once";
}

TEST_F(PlayTime, ThePetAndTheSpareLivesStillAnswerDuringAGame)
{
    form.Image4_Click();
    EXPECT_EQ(game.shared.PetState, PetState::B);
    EXPECT_TRUE(form.Timer3.enabled()) << "a spare life leaves the objects falling";
    EXPECT_TRUE(form.Timer4.enabled());
    form.Image1_Click();
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_TRUE(form.Timer3.enabled());
}

} // namespace
