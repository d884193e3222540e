/*
 * Tests the once-a-second tick that drains both vitals, chooses the pet's state from them and
 * copies them to the gauges. The parameterised part calls Timer5_Timer directly on chosen values,
 * one rule to a row. The remaining tests let virtual time run from start-up, which shows when the
 * rules take effect and how they mix with the animation tick.
 */
#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

// The inputs of one tick, then what it must leave; the text only says which rule the row is about.
struct VitalsCase {
    const char* what;
    qint16 vigour;
    int satiety;
    PetState state;
    qint16 vigourAfter;
    int satietyAfter;
    PetState stateAfter;
    int intervalAfter;   // the animation tick's interval, 200 unless the clock set it
};

class VitalsTick : public GameTest, public ::testing::WithParamInterface<VitalsCase> {};

// Every row gets a newly loaded game, and the gauges must agree with the vitals after the tick,
// not before it.
TEST_P(VitalsTick, DrainsAndDecides)
{
    const VitalsCase& c = GetParam();
    game.shared.Vigour = c.vigour;
    game.shared.Satiety = c.satiety;
    game.shared.PetState = c.state;
    form.Timer5_Timer();
    EXPECT_EQ(game.shared.Vigour, c.vigourAfter);
    EXPECT_EQ(game.shared.Satiety, c.satietyAfter);
    EXPECT_EQ(game.shared.PetState, c.stateAfter);
    EXPECT_EQ(form.Timer1.interval(), c.intervalAfter);
    EXPECT_EQ(form.Slider1.value, c.vigourAfter);
    EXPECT_EQ(form.Slider2.value, c.satietyAfter);
}

// Hunger begins below 30, so 30 draining to 29 triggers it. In the row with vigour 1 and satiety
// 30 both rules fire: the interval of 500 shows that sleep was chosen, and W that hunger then
// replaced the state. Vigour is cut to 100, while satiety has no such ceiling and 151 just becomes
// 150.
INSTANTIATE_TEST_SUITE_P(Rules, VitalsTick, ::testing::Values(
    VitalsCase{"the start values only drain", 100, 100, PetState::G, 99, 99, PetState::G, 200},
    VitalsCase{"vigour used up forces sleep", 1, 100, PetState::G, 0, 99, PetState::S, 500},
    VitalsCase{"vigour at 0 stays 0 and keeps the pet asleep", 0, 100, PetState::D, 0, 99, PetState::S, 500},
    VitalsCase{"a vigour of 104 ends sleep at 100", 104, 100, PetState::S, 100, 99, PetState::G, 200},
    VitalsCase{"satiety falling to 29 makes the pet hungry", 50, 30, PetState::G, 49, 29, PetState::W, 200},
    VitalsCase{"an eating pet is spared", 50, 30, PetState::E, 49, 29, PetState::E, 200},
    VitalsCase{"hunger is written after sleep", 1, 30, PetState::G, 0, 29, PetState::W, 500},
    VitalsCase{"a dead pet turns hungry", 50, 10, PetState::D, 49, 9, PetState::W, 200},
    VitalsCase{"satiety 0 stays 0", 50, 0, PetState::W, 49, 0, PetState::W, 200},
    VitalsCase{"a satiety above 100 is written unchanged", 50, 151, PetState::G, 49, 150, PetState::G, 200}));

TEST_F(GameTest, ForcedSleepDoesNotStartAStoppedAnimationTick)
{
    form.Timer1.setEnabled(false);
    game.shared.Vigour = 1;
    form.Timer5_Timer();
    EXPECT_EQ(game.shared.PetState, PetState::S);
    EXPECT_FALSE(form.Timer1.enabled());
    // The new interval is stored even though the timer stays off.
    EXPECT_EQ(form.Timer1.interval(), 500);
}

TEST_F(GameTest, LeftAloneThePetTurnsHungryAtTheSeventyFirstSecond)
{
    // 100 - 70 leaves 30, the lowest satiety that is not yet hunger; one more drain crosses the
    // limit.
    runUntil(70'000);
    EXPECT_EQ(game.shared.Satiety, 30);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    runUntil(71'000);
    EXPECT_EQ(game.shared.Satiety, 29);
    EXPECT_EQ(game.shared.Vigour, 29);
    EXPECT_EQ(game.shared.PetState, PetState::W);
}

TEST_F(GameTest, AWellFedPetFallsAsleepAtTheHundredthSecond)
{
    // Without this, hunger would set in at 71 s, long before vigour runs out.
    game.shared.Satiety = 10'000;
    runUntil(99'000);
    EXPECT_EQ(game.shared.Vigour, 1);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    runUntil(100'000);
    EXPECT_EQ(game.shared.Vigour, 0);
    EXPECT_EQ(game.shared.PetState, PetState::S);
    EXPECT_EQ(form.Timer1.interval(), 500);
}

TEST_F(GameTest, TheGaugesShowTheVitalsOnlyOnceASecond)
{
    EXPECT_EQ(form.Slider1.value, 100);
    runUntil(999);
    // Written just before the tick: the gauge keeps 100 until the tick drains 60 to 59 and shows
    // that.
    game.shared.Satiety = 60;
    EXPECT_EQ(form.Slider2.value, 100);
    runUntil(1000);
    EXPECT_EQ(form.Slider1.value, 99);
    EXPECT_EQ(form.Slider2.value, 59);
}

TEST_F(GameTest, AStateWrittenDuringATickIsActedOnAtTheNextTick)
{
    // At 4200 the hatching ends with "G"; the walking step comes only at the next tick.
    runUntil(4200);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.Image1.left, 3840);
    // One step adds the starting WalkDx: 3840 - 100 = 3740.
    runUntil(4400);
    EXPECT_EQ(form.Image1.left, 3740);
}

} // namespace
