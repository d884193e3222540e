/*
 * Checks hatching from the egg, from a spare life and from a count left over. The hatching
 * animation raises FrameNo by one a tick, shows a picture for each of the first four counts and
 * lets the fifth tick set the pet walking with the count back at 0. A spare life puts the pet back
 * into hatching without resetting FrameNo, so the later tests vary the count it starts from.
 */
#include "picture_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct HatchingRow {
    qint64 at;
    const char* shown;
    int frameNo;
    PetState state;
    int interval;
};

TEST_F(GameTest, TheEggHatchesTickByTick)
{
    // The first tick comes after 200 ms and the following ones a second apart. At 4200 the state
    // is already walking but the picture stays; the step from 3840 to 3740 waits for the tick at
    // 4400.
    const HatchingRow rows[] = {
        {0, ":/pictures/egg.xpm", 0, PetState::B, 200},
        {200, "b1.bmp", 1, PetState::B, 1000},
        {1200, "b2.bmp", 2, PetState::B, 1000},
        {2200, "b3.bmp", 3, PetState::B, 1000},
        {3200, "L1.bmp", 4, PetState::B, 1000},
        {4200, "L1.bmp", 0, PetState::G, 200},
        {4400, "L1.bmp", 0, PetState::G, 200},
    };
    for (const HatchingRow& row : rows) {
        runUntil(row.at);
        SCOPED_TRACE(row.at);
        EXPECT_EQ(shown(form.Image1), QString::fromUtf8(row.shown));
        EXPECT_EQ(form.FrameNo, row.frameNo);
        EXPECT_EQ(game.shared.PetState, row.state);
        EXPECT_EQ(form.Timer1.interval(), row.interval);
    }
    EXPECT_EQ(form.Image1.left, 3740) << "the first walking step";
}

TEST_F(GameTest, HatchingNeverMovesThePet)
{
    for (qint64 t = 200; t <= 4200; t += 1000) {
        runUntil(t);
        EXPECT_EQ(form.Image1.left, 3840);
        EXPECT_EQ(form.Image1.top, 5160);
    }
}

struct LeftOverCount {
    int frameNo;
    const char* firstShown;   // on the first tick of the new hatching; "" when the tick ends it
    int ticksToWalk;
};

class HatchingFromALeftOverCount : public GameTest, public ::testing::WithParamInterface<LeftOverCount> {};

TEST_P(HatchingFromALeftOverCount, CountsOnFromIt)
{
    // The first tick is let through so that the click falls at 200 ms. With the one-second pace it
    // sets, the new hatching ticks at 1200, 2200 and so on.
    runUntil(200);
    game.shared.PetState = PetState::D;
    form.FrameNo = GetParam().frameNo;
    const QString before = shown(form.Image1);
    form.Image5_Click();
    runUntil(1200);
    const QString first = QString::fromUtf8(GetParam().firstShown);
    // An empty expectation means this tick ended the hatching, so the earlier picture must still
    // be there.
    EXPECT_EQ(shown(form.Image1), first.isEmpty() ? before : first);
    int ticks = 1;
    // The tick at 1200 is already counted. The limit of ten keeps the test from hanging if the pet
    // stays an egg.
    while (game.shared.PetState == PetState::B && ticks < 10) {
        runUntil(1200 + 1000 * ticks);
        ++ticks;
    }
    EXPECT_EQ(ticks, GetParam().ticksToWalk);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.FrameNo, 0);
    EXPECT_EQ(form.Timer1.interval(), 200);
}

// A count above 4 (left by a cut-short meal) ends the hatching at once instead of
// leaving the pet an egg for ever.
INSTANTIATE_TEST_SUITE_P(Counts, HatchingFromALeftOverCount, ::testing::Values(
    LeftOverCount{0, "b1.bmp", 5},
    LeftOverCount{1, "b2.bmp", 4},
    LeftOverCount{4, "", 1},
    LeftOverCount{5, "", 1},
    LeftOverCount{9, "", 1}));

TEST_F(GameTest, SpareLivesAreUsedOnceEachInAnyOrder)
{
    runUntil(5000);
    // This array and the one with the clicks share their order, since both are read with the same
    // index.
    Element* lives[] = {&form.Image6, &form.Image4, &form.Image5};
    const std::function<void()> clicks[] = {[&] { form.Image6_Click(); }, [&] { form.Image4_Click(); },
                                            [&] { form.Image5_Click(); }};
    for (int i = 0; i < 3; ++i) {
        game.shared.PetState = PetState::D;
        // The three positions are moved away first, so that finding the expected values proves the
        // click put them back.
        form.I4.top = 100;
        form.I5.top = 200;
        form.I6.top = 300;
        clicks[i]();
        EXPECT_EQ(form.Lives, 2 - i);
        EXPECT_FALSE(lives[i]->visible);
        EXPECT_EQ(game.shared.PetState, PetState::B);
        EXPECT_EQ(form.Timer1.interval(), 1000);
        EXPECT_EQ(form.I4.top, -800);
        EXPECT_EQ(form.I5.top, -2000);
        EXPECT_EQ(form.I6.top, -3000);
    }
    EXPECT_TRUE(form.Image4.visible == false && form.Image5.visible == false && form.Image6.visible == false);
    game.shared.PetState = PetState::D;
    // This life is already spent. The click must leave the count at 0 rather than take it below.
    form.Image4_Click();
    EXPECT_EQ(form.Lives, 0);
    EXPECT_EQ(game.shared.PetState, PetState::D) << "no life left: nothing happens";
}

TEST_F(GameTest, ASpareLiveStartsAStoppedAnimationTickAndKeepsThePicture)
{
    runUntil(6000);
    form.Timer1.setEnabled(false);
    const QString before = shown(form.Image1);
    const float left = form.Image1.left;
    form.Image4_Click();
    EXPECT_TRUE(form.Timer1.enabled());
    EXPECT_EQ(shown(form.Image1), before);
    // The click at 6000 starts the stopped tick with a full second, so nothing changes until 7000.
    runUntil(6999);
    EXPECT_EQ(shown(form.Image1), before);
    runUntil(7000);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("b1.bmp"));
    EXPECT_EQ(form.Image1.left, left);
}

TEST_F(GameTest, TheVitalsClockCanCutAHatchingShortAndLeaveItsCount)
{
    // With satiety this low the pet turns hungry before the tick at 2200 can count as hatching.
    // The ticks at 200 and 1200 are the two left in FrameNo.
    game.shared.Satiety = 31;
    runUntil(2200);
    EXPECT_EQ(game.shared.PetState, PetState::W);
    EXPECT_EQ(form.FrameNo, 2);
}

} // namespace
