/*
 * Drives a started game through sleep and back to walking in virtual time. The tests call the
 * form's handlers directly, let runUntil fire the ticks that come due, and then read the picture
 * names, timers and shared vitals left behind. Two clocks overlap here: Timer1 steps the pictures,
 * while the once-a-second vitals clock drains Vigour and ends a sleep, so the expected numbers
 * have to allow for both.
 */
#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

// Virtual milliseconds from start-up to the tick that ends the hatching; running on by 400 adds
// two animation ticks of 200.
const qint64 Hatched = 4200;

TEST_F(GameTest, TheSleepButtonShowsTheMoonAndTheSleepingPicturesOneSecondApart)
{
    runUntil(Hatched + 400);
    game.shared.Vigour = 50;  // tired: the sleep lasts
    form.B_Sleep_Click();
    EXPECT_EQ(shown(form.Im_sun), QStringLiteral("moon02.ico"));
    EXPECT_EQ(form.Im_sun.width, 480);
    EXPECT_EQ(game.shared.PetState, PetState::S);
    const qint16 vigour = game.shared.Vigour;
    const struct { qint64 after; const char* shown; int frameNo; int vigourGain; } ticks[] = {
        {999, "L2.bmp", 0, 0},
        {1000, "ss1.bmp", 1, 5},
        {2000, "ss2.bmp", 0, 10},
        {3000, "ss1.bmp", 1, 15},
    };
    const qint64 pressed = game.scheduler.now();
    for (const auto& tick : ticks) {
        // Kept clear of the vitals clock, whose drain is counted separately.
        const qint64 drained = (pressed + tick.after) / 1000 - pressed / 1000;
        // The press comes at 4600, so 1000 later 5600 / 1000 - 4600 / 1000 = 1 drain has happened,
        // and Vigour stands 5 - 1 = 4 above the value read after the press.
        runUntil(pressed + tick.after);
        EXPECT_EQ(shown(form.Image1), QString::fromUtf8(tick.shown)) << tick.after;
        EXPECT_EQ(form.FrameNo, tick.frameNo) << tick.after;
        EXPECT_EQ(game.shared.Vigour, vigour + tick.vigourGain - drained) << tick.after;
    }
}

TEST_F(GameTest, SleepWithACountLeftOverFirstOnlyResetsIt)
{
    runUntil(Hatched + 400);
    game.shared.Vigour = 50;
    form.FrameNo = 3;  // a hatching cut short
    form.B_Sleep_Click();
    // The leftover 3 costs a step: at 5600 the count only returns to 0 with L2.bmp still up, and
    // ss1.bmp follows at 6600, a second later than in the test above.
    runUntil(Hatched + 1400);
    EXPECT_EQ(form.FrameNo, 0);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("L2.bmp"));
    runUntil(Hatched + 2400);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("ss1.bmp"));
    EXPECT_EQ(form.FrameNo, 1);
}

TEST_F(GameTest, VigourRefilledBySleepEndsTheSleepAndTheMoonStaysUp)
{
    // Satiety loses one a second, so it stays far above the hunger limit for the whole run and
    // hunger cannot overwrite the sleep.
    game.shared.Satiety = 10'000;
    runUntil(99'999);
    form.B_Sleep_Click();
    runUntil(100'000);  // vigour used up: the clock puts the pet to sleep at 500 ms
    EXPECT_EQ(game.shared.Vigour, 0);
    EXPECT_EQ(form.Timer1.interval(), 500);
    qint64 woke = 0;
    // Sampling every 100 ms lets the modulo check below catch a wake between whole seconds; if the
    // pet sleeps past 130'000, woke stays 0 and the test stops there.
    for (qint64 t = 100'000; t <= 130'000 && !woke; t += 100) {
        runUntil(t);
        if (game.shared.PetState == PetState::G)
            woke = t;
    }
    ASSERT_NE(woke, 0);
    EXPECT_EQ(woke % 1000, 0) << "only the vitals clock ends a sleep";
    EXPECT_EQ(game.shared.Vigour, 100);
    EXPECT_EQ(shown(form.Im_sun), QStringLiteral("moon02.ico"));
    // Waits out one sleeping tick of 500 ms before expecting the walking interval.
    runUntil(woke + 500);
    EXPECT_EQ(form.Timer1.interval(), 200);
    EXPECT_TRUE(shown(form.Image1).startsWith(u'L') || shown(form.Image1).startsWith(u'R'));
    EXPECT_EQ(shown(form.Im_sun), QStringLiteral("moon02.ico"));
}

TEST_F(GameTest, TheWalkButtonBringsBackTheSunAndResetsPlayTime)
{
    runUntil(Hatched + 400);
    form.B_Sleep_Click();
    form.B_play_Click();
    form.B_robot_Click();
    form.I4.top = 100;
    form.I5.top = 200;
    form.I6.top = 300;
    // Stopped by hand, so that finding it enabled later proves the walk button starts it.
    form.Timer1.setEnabled(false);
    form.FrameNo = 1;
    form.B_Go_Click();
    EXPECT_EQ(shown(form.Im_sun), QStringLiteral("sun.ico"));
    EXPECT_TRUE(form.Timer1.enabled());
    EXPECT_EQ(form.Timer1.interval(), 200);
    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_FALSE(form.Timer3.enabled());
    EXPECT_TRUE(form.Timer4.enabled()) << "the end of play time is not the walk button's";
    EXPECT_EQ(form.I4.top, -800);
    EXPECT_EQ(form.I5.top, -2000);
    EXPECT_EQ(form.I6.top, -3000);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.FrameNo, 1);
    EXPECT_FALSE(form.B_Go.enabled) << "nor are the buttons";
}

TEST_F(GameTest, TheWalkButtonGetsAHatchingOrDeadPetWalking)
{
    // Seven rounds of 1200 ms make 8.4 s, at most eight drains from 100, so hunger cannot
    // interfere with the expected G.
    for (PetState state : {PetState::B, PetState::D, PetState::S, PetState::E, PetState::M, PetState::W, PetState::F}) {
        runUntil(game.scheduler.now() + 1000);
        game.shared.PetState = state;
        form.B_Go_Click();
        runUntil(game.scheduler.now() + 200);
        EXPECT_TRUE(shown(form.Image1).startsWith(u'L') || shown(form.Image1).startsWith(u'R')) << state;
        EXPECT_EQ(game.shared.PetState, PetState::G) << state;
    }
}

} // namespace
