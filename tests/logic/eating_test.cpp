/*
 * Checks meals one frame at a time by calling the animation handler directly, so neither the clock
 * nor the menu takes part. The fixture puts the pet in a known place, a choice is written straight
 * into the shared state, and the two helpers check the frames of a meal and its closing tick. The
 * count in FrameNo outlives a meal cut short, and the later tests start from such leftovers.
 */
#include "picture_folder.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace {

// One row per eating tick: what the food and the pet show, and whether the food lies visible.
struct Frame {
    // An empty name stands for food that has not been given a picture yet.
    std::string food;
    std::string pet;
    bool foodShown;
};

// Meals driven tick by tick through the animation tick, clear of the vitals clock.
class Meal : public GameTest {
protected:
    Meal()
    {
        // A fresh game starts as a hatching egg, so the pet is put on its feet first. The round
        // position makes the food's offsets easy to check.
        game.shared.PetState = PetState::G;
        form.Image1.left = 3000;
    }

    // FrameNo is deliberately not reset here, so a meal carries on from whatever count it finds.
    void choose(FoodKind food)
    {
        game.shared.PetState = PetState::E;
        game.shared.FoodKind = food;
    }

    void expectFrames(const std::vector<Frame>& frames)
    {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            form.Timer1_Timer();
            SCOPED_TRACE(testing::Message() << "eating tick " << i + 1);
            EXPECT_EQ(shown(form.Im_food), QString::fromStdString(frames[i].food));
            EXPECT_EQ(shown(form.Image1), QString::fromStdString(frames[i].pet));
            EXPECT_EQ(form.Im_food.visible, frames[i].foodShown);
            EXPECT_EQ(form.Timer1.interval(), 1000);
            EXPECT_EQ(game.shared.PetState, PetState::E);
        }
    }

    // Runs the one tick that closes a meal: the count returns to 0, the food is hidden and the
    // walking pace of 200 ms comes back.
    void expectMealEnds()
    {
        form.Timer1_Timer();
        EXPECT_EQ(game.shared.PetState, PetState::G);
        EXPECT_EQ(form.FrameNo, 0);
        EXPECT_FALSE(form.Im_food.visible);
        EXPECT_EQ(form.Timer1.interval(), 200);
    }
};

TEST_F(Meal, ThePotAndTheIceCreamAreEatenInNineTicks)
{
    const struct { FoodKind food; const char* files; } meals[] = {{FoodKind::K, "fk"}, {FoodKind::C, "fc"}};
    // Both meals run in the same game, which works because the first one ends with the count at 0.
    for (const auto& meal : meals) {
        SCOPED_TRACE(meal.food);
        const auto picture = [&meal](int n) { return std::string(meal.files) + "_" + std::to_string(n) + ".bmp"; };
        choose(meal.food);
        // Eight rows and the closing tick make nine. Each food picture lasts two ticks, and the
        // pet's two pictures alternate until the eighth tick, which repeats e1.
        expectFrames({
            {picture(1), "e1.bmp", true},
            {picture(1), "e2.bmp", true},
            {picture(2), "e1.bmp", true},
            {picture(2), "e2.bmp", true},
            {picture(3), "e1.bmp", true},
            {picture(3), "e2.bmp", true},
            {picture(4), "e1.bmp", true},
            {picture(4), "e1.bmp", true},
        });
        expectMealEnds();
        EXPECT_EQ(shown(form.Image1), QStringLiteral("e1.bmp"));
        EXPECT_EQ(form.Image1.left, 3000) << "eating never moves the pet";
    }
}

TEST_F(Meal, TheDrinkLastsATickLongerWithItsOwnPetPictures)
{
    choose(FoodKind::B);
    // Nine rows and the closing tick make ten. The first tick still shows the common e1 picture
    // before the drink's own ones begin.
    expectFrames({
        {"fb_1.bmp", "e1.bmp", true},
        {"fb_1.bmp", "br1.bmp", true},
        {"fb_2.bmp", "br2.bmp", true},
        {"fb_2.bmp", "br1.bmp", true},
        {"fb_3.bmp", "br2.bmp", true},
        {"fb_3.bmp", "br1.bmp", true},
        {"fb_4.bmp", "br2.bmp", true},
        {"fb_4.bmp", "br2.bmp", true},
        {"fb_4.bmp", "br2.bmp", true},
    });
    expectMealEnds();
    EXPECT_EQ(shown(form.Image1), QStringLiteral("br2.bmp"));
}

TEST_F(Meal, TheFoodLiesLeftOfThePetPlacedWithItsPreviousWidth)
{
    // A pixel is 15 twips, so these pictures are 300 and 750 twips wide. The differing widths
    // reveal which one was used for placing.
    pictures.write(QStringLiteral("fk_1.bmp"), QSize(20, 20));
    pictures.write(QStringLiteral("fk_2.bmp"), QSize(50, 20));
    choose(FoodKind::K);
    form.Timer1_Timer();  // placed with the 600 twips the food has before its first picture
    EXPECT_EQ(form.Im_food.left, 3000 - 600);
    EXPECT_EQ(form.Im_food.width, 300);
    EXPECT_EQ(form.Im_food.top, 5160);
    form.Timer1_Timer();
    EXPECT_EQ(form.Im_food.left, 3000 - 300);
    form.Timer1_Timer();  // fk_2 comes in, placed with fk_1's width
    EXPECT_EQ(form.Im_food.left, 3000 - 300);
    EXPECT_EQ(form.Im_food.width, 750);
    form.Timer1_Timer();
    EXPECT_EQ(form.Im_food.left, 3000 - 750);
}

TEST_F(Meal, AMealStartingAtACountLeftOverSkipsItsFirstFrames)
{
    form.FrameNo = 3;  // a hatching cut short
    choose(FoodKind::K);
    // The first tick here counts 4, where a pot brings in no new picture, so the food has none
    // until fk_3 at count 5. With frame 1 skipped the food stays hidden to the end.
    expectFrames({
        {"", "e2.bmp", false},
        {"fk_3.bmp", "e1.bmp", false},
        {"fk_3.bmp", "e2.bmp", false},
        {"fk_4.bmp", "e1.bmp", false},
        {"fk_4.bmp", "e1.bmp", false},
    });
    expectMealEnds();
}

TEST_F(Meal, ThePotSwitchedToTheBottleAtFrameFourFollowsTheBottle)
{
    choose(FoodKind::K);
    for (int i = 0; i < 4; ++i)
        form.Timer1_Timer();
    game.shared.FoodKind = FoodKind::B;
    // These are rows 5 to 9 of a full drink: the count goes on from 4 and the rest follows the
    // bottle's longer course.
    expectFrames({
        {"fb_3.bmp", "br2.bmp", true},
        {"fb_3.bmp", "br1.bmp", true},
        {"fb_4.bmp", "br2.bmp", true},
        {"fb_4.bmp", "br2.bmp", true},
        {"fb_4.bmp", "br2.bmp", true},
    });
    expectMealEnds();
}

TEST_F(Meal, AMealAlreadyPastItsLastFrameEndsAtOnce)
{
    choose(FoodKind::B);
    // Nine ticks leave the count at 9, as far as a pot ever gets. The pot's next tick must
    // therefore end the meal although it has gone beyond the usual closing count.
    for (int i = 0; i < 9; ++i)
        form.Timer1_Timer();
    game.shared.PetState = PetState::G;  // cut short at frame 9
    choose(FoodKind::K);
    expectMealEnds();
}

TEST_F(Meal, AMealCutShortLeavesTheFoodOnTheGroundUntilAMealEnds)
{
    choose(FoodKind::C);
    for (int i = 0; i < 3; ++i)
        form.Timer1_Timer();
    form.B_Go_Click();
    form.Timer1_Timer();
    EXPECT_TRUE(form.Im_food.visible);
    EXPECT_EQ(form.FrameNo, 3);
    choose(FoodKind::C);
    // Counting on from 3, five ticks reach 8, so the next one closes the meal and finally hides
    // the food.
    for (int i = 0; i < 5; ++i)
        form.Timer1_Timer();
    EXPECT_TRUE(form.Im_food.visible);
    expectMealEnds();
}

} // namespace
