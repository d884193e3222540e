/*
 * Checks the hungry animation and the course of a medicine treatment, partly by single ticks and
 * partly on the simulated clock. Each has its own counter, HungerFrame and MedFrame, which keeps
 * its value while the pet is in another state, so an interrupted course carries on where it
 * stopped. Hunger runs in a loop until something else changes the state, while medicine ends
 * itself and sets the pet walking.
 */
#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

// Runs one animation tick in the state and returns what the pet shows after it.
QString tickIn(Form1& form, PetState state)
{
    // The state is written before every tick, so a change made by the tick before is lost. A
    // caller that cares about it must look before calling again.
    form.shared.PetState = state;
    form.Timer1_Timer();
    return form.Image1.picture.name;
}

TEST_F(GameTest, HungerPlaysATwentyTickCycle)
{
    // Twenty ticks of a cycle and the first three of the next. W2 shows on ticks 3 and 4 and W3 on
    // 15 and 16, so after 23 ticks the count stands at 3.
    const char* expected[] = {
        "W1.bmp", "W1.bmp", "W2.bmp", "W2.bmp", "W1.bmp", "W1.bmp", "W1.bmp", "W1.bmp", "W1.bmp", "W1.bmp",
        "W1.bmp", "W1.bmp", "W1.bmp", "W1.bmp", "W3.bmp", "W3.bmp", "W1.bmp", "W1.bmp", "W1.bmp", "W1.bmp",
        "W1.bmp", "W1.bmp", "W2.bmp",
    };
    const int interval = form.Timer1.interval();
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(tickIn(form, PetState::W), QString::fromLatin1(expected[i])) << "hungry tick " << i + 1;
        EXPECT_GE(form.HungerFrame, 0);
        EXPECT_LE(form.HungerFrame, 20);
    }
    EXPECT_EQ(form.HungerFrame, 3);
    EXPECT_EQ(game.shared.PetState, PetState::W) << "hunger never ends itself";
    EXPECT_EQ(form.Timer1.interval(), interval) << "nor sets the pace";
}

TEST_F(GameTest, HungerResumedMidCycleCarriesOnItsCount)
{
    form.HungerFrame = 7;
    // The medicine picture serves as a marker. Hunger sets a picture at certain counts and not at
    // others, so m1 survives counts 8 to 14 and gives way to W3 at 15.
    tickIn(form, PetState::M);  // the pet shows its first medicine picture
    const struct { int frame; const char* shown; } ticks[] = {
        {8, "m1.bmp"}, {14, "m1.bmp"}, {15, "W3.bmp"}, {17, "W1.bmp"}, {0, "W1.bmp"},
    };
    int frame = 7;
    for (const auto& tick : ticks) {
        // Ticks on until the wanted count is reached. The last entry, 0, is reached by running
        // through the end of the cycle.
        while (frame != tick.frame) {
            tickIn(form, PetState::W);
            frame = form.HungerFrame;
        }
        EXPECT_EQ(form.Image1.picture.name, QString::fromLatin1(tick.shown)) << tick.frame;
    }
    EXPECT_EQ(tickIn(form, PetState::W), QStringLiteral("W1.bmp"));
    EXPECT_EQ(form.HungerFrame, 1);
}

TEST_F(GameTest, LeftAloneThePetIsHungryAtSeventyOneSecondsAndStillHungryAtAHundred)
{
    runUntil(70'999);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    runUntil(71'000);
    EXPECT_EQ(game.shared.PetState, PetState::W);
    // The state turned at 71 seconds on the vitals clock; the picture follows with the next
    // animation tick, 200 ms later.
    runUntil(71'200);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("W1.bmp"));
    runUntil(100'000);
    EXPECT_EQ(game.shared.Vigour, 0);
    EXPECT_EQ(game.shared.PetState, PetState::W) << "a hungry pet never falls asleep";
    EXPECT_EQ(form.Timer1.interval(), 500);
    const int frameBefore = form.HungerFrame;
    runUntil(100'500);
    // The remainder covers a count that wraps to 0 within this one tick.
    EXPECT_EQ(form.HungerFrame, (frameBefore + 1) % 20) << "the hunger goes on at 500 ms";
    runUntil(200'000);
    EXPECT_EQ(game.shared.PetState, PetState::W);
}

TEST_F(GameTest, AHungryPetFedAPotWalksAgain)
{
    runUntil(75'000);
    ASSERT_EQ(game.shared.PetState, PetState::W);
    form.B_food_Click();
    game.form2.Image1_Click();
    // The press at 75 seconds starts one-second ticks, and a pot takes nine of them, so the meal
    // closes just at 84 seconds.
    runUntil(84'000);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_GE(game.shared.Satiety, 30);
    runUntil(86'000);
    EXPECT_EQ(game.shared.PetState, PetState::G);
}

TEST_F(GameTest, AFullTreatmentIsSixTicksOfSevenHundredMilliseconds)
{
    runUntil(4400);
    form.B_med_Click();
    const qint64 pressed = game.scheduler.now();
    const qint16 vigour = game.shared.Vigour;
    const int satiety = game.shared.Satiety;
    // The sixth tick ends the treatment and leaves m5 standing, which is why that name appears
    // twice.
    const char* pictures[] = {"m1.bmp", "m2.bmp", "m3.bmp", "m4.bmp", "m5.bmp", "m5.bmp"};
    for (int i = 0; i < 6; ++i) {
        runUntil(pressed + 700 * (i + 1));
        EXPECT_EQ(shown(form.Image1), QString::fromLatin1(pictures[i])) << "tick " << i + 1;
    }
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.MedFrame, 0);
    EXPECT_EQ(form.Timer1.interval(), 200);
    // The gauges lose one point at each full second, so the whole seconds crossed are counted.
    // Pressed at 4400, the treatment ends at 8600, and 8 - 4 gives 4 points.
    const qint64 drained = (pressed + 4200) / 1000 - pressed / 1000;
    EXPECT_EQ(game.shared.Vigour, vigour - drained) << "medicine changes no gauge";
    EXPECT_EQ(game.shared.Satiety, satiety - drained);
}

TEST_F(GameTest, AnInterruptedTreatmentResumesItsCount)
{
    const struct { int left; std::vector<const char*> shown; } cases[] = {
        {3, {"m4.bmp", "m5.bmp", "m5.bmp"}},
        {5, {"L1.bmp"}},  // ends at once, with no medicine picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        form.MedFrame = c.left;
        // A walking picture is put in place first, so that a course ending at once can be seen to
        // show no medicine picture.
        setPicture(form.Image1, {QStringLiteral("L1.bmp"), {}});
        form.B_med_Click();
        form.B_med_Click();  // pressed again: the count does not restart
        EXPECT_EQ(form.Timer1.interval(), 700);
        for (const char* picture : c.shown) {
            // Checked before the tick, because tickIn writes the state itself and would cover up a
            // treatment that had ended too early.
            EXPECT_EQ(game.shared.PetState, PetState::M);
            EXPECT_EQ(tickIn(form, PetState::M), QString::fromLatin1(picture));
        }
        EXPECT_EQ(game.shared.PetState, PetState::G);
        EXPECT_EQ(form.MedFrame, 0);
    }
}

TEST_F(GameTest, MedicineWaitsForAStoppedTick)
{
    // The button sets the state and the pace but does not start a stopped tick, so the treatment
    // stays at its beginning however long the clock runs.
    form.Timer1.setEnabled(false);
    form.B_med_Click();
    runUntil(5000);
    EXPECT_EQ(form.MedFrame, 0);
    EXPECT_EQ(form.Timer1.interval(), 700);
    EXPECT_EQ(game.shared.PetState, PetState::M);
}

} // namespace
