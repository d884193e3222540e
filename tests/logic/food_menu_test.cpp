#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

const qint64 Hatched = 4200;

TEST_F(GameTest, TheFeedButtonRestartsTheTickWhileThePetWalks)
{
    runUntil(Hatched + 450);
    const float left = form.Image1.left;
    form.B_food_Click();
    runUntil(Hatched + 1449);
    EXPECT_EQ(form.Image1.left, left) << "no step within a second of the press";
    runUntil(Hatched + 1450);
    EXPECT_EQ(form.Image1.left, left - 100);
    runUntil(Hatched + 1650);
    EXPECT_EQ(form.Image1.left, left - 200) << "walking goes on at 200 ms";
    EXPECT_EQ(game.shared.PetState, PetState::G);
}

TEST_F(GameTest, TheFeedButtonSlowsASleepingPetToOneFramePerSecond)
{
    game.shared.Satiety = 10'000;
    game.shared.Vigour = 1;
    runUntil(Hatched + 800);  // vigour used up: asleep at 500 ms
    form.B_food_Click();
    const qint64 pressed = game.scheduler.now();
    const int frameNo = form.FrameNo;
    runUntil(pressed + 999);
    EXPECT_EQ(form.FrameNo, frameNo);
    runUntil(pressed + 1000);
    EXPECT_NE(form.FrameNo, frameNo);
    EXPECT_EQ(form.Timer1.interval(), 1000);
    EXPECT_EQ(game.shared.PetState, PetState::S);
}

TEST_F(GameTest, EachFoodIsAChoiceInEveryStateAndHidesTheMenu)
{
    const struct { void (Form2::*click)(); FoodKind food; int satietyGain; } choices[] = {
        {&Form2::Image1_Click, FoodKind::K, 30},
        {&Form2::Image2_Click, FoodKind::C, 20},
        {&Form2::Image3_Click, FoodKind::B, 0},
    };
    for (const auto& choice : choices) {
        for (PetState state : {PetState::B, PetState::G, PetState::E, PetState::S, PetState::D, PetState::P, PetState::M, PetState::F, PetState::W}) {
            SCOPED_TRACE(testing::Message() << choice.food << " in " << state);
            form.B_food_Click();
            EXPECT_EQ(game.form2.window, MenuWindow::Shown);
            game.shared.PetState = state;
            game.shared.Satiety = 90;
            const int frameNo = form.FrameNo = 4;
            (game.form2.*choice.click)();
            EXPECT_EQ(game.shared.PetState, PetState::E);
            EXPECT_EQ(game.shared.FoodKind, choice.food);
            EXPECT_EQ(game.shared.Satiety, 90 + choice.satietyGain);
            EXPECT_EQ(form.FrameNo, frameNo);
            EXPECT_EQ(game.form2.window, MenuWindow::Hidden);
        }
    }
}

TEST_F(GameTest, RepeatedPotsRaiseSatietyWithoutALimit)
{
    game.shared.Satiety = 90;
    game.form2.Image1_Click();
    game.form2.Image1_Click();
    EXPECT_EQ(game.shared.Satiety, 150);
}

TEST_F(GameTest, AChoiceWhileTheTickIsStoppedWaitsForIt)
{
    runUntil(Hatched + 400);
    form.Timer1.setEnabled(false);
    form.B_food_Click();
    game.form2.Image1_Click();
    EXPECT_FALSE(form.Timer1.enabled()) << "the menu never starts the tick";
    runUntil(Hatched + 5000);
    EXPECT_EQ(game.shared.PetState, PetState::E);
    EXPECT_EQ(form.FrameNo, 0);
    EXPECT_FALSE(form.Im_food.visible);
    form.Timer1.setEnabled(true);
    runUntil(Hatched + 6000);
    EXPECT_EQ(shown(form.Im_food), QStringLiteral("fk_1.bmp"));
}

// The menu's place, from the main window's outer geometry and the screen, in twips.
struct PlaceCase {
    const char* what;
    QRectF mainWindow;
    QRectF screen;
    float menuLeft;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }

class MenuPlace : public GameTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(MenuPlace, IsSetWhenTheMenuIsCreated)
{
    const PlaceCase& c = GetParam();
    game.scene.outerGeometry = c.mainWindow;
    game.scene.availableScreen = c.screen;
    form.B_food_Click();
    EXPECT_EQ(float(game.menuScene.outerGeometry.left()), c.menuLeft);
    EXPECT_EQ(game.menuScene.outerGeometry.top(), c.mainWindow.top());
}

// A frame of 8 px on each side and 30 px of caption: 240 twips wider, 570 taller than the client.
const QRectF Framed(1500, 900, 8205 + 240, 6825 + 570);
const QRectF Screen(0, 0, 1920 * 15, 1080 * 15);
const float MenuWidth = 3765 + 240;

INSTANTIATE_TEST_SUITE_P(Placements, MenuPlace, ::testing::Values(
    PlaceCase{"its left edge on the main window's right edge", Framed, Screen, 1500 + 8445},
    PlaceCase{"unknown screen: no limit", QRectF(28'000, 0, 8445, 7395), QRectF(), 36'445},
    PlaceCase{"moved left to stay on the screen", QRectF(20'000, 0, 8445, 7395), Screen, 28'800 - MenuWidth},
    PlaceCase{"a main window off the left edge", QRectF(-12'000, 0, 8445, 7395), Screen, 0},
    PlaceCase{"a screen that is not the first", QRectF(30'000, 0, 8445, 7395),
              QRectF(28'800, 0, 1280 * 15, 1024 * 15), 38'445}));

TEST_F(GameTest, TheMenuKeepsItsPlaceUntilItsCloseBoxDestroysIt)
{
    game.scene.outerGeometry = QRectF(1500, 900, 8445, 7395);
    form.B_food_Click();
    const float first = float(game.menuScene.outerGeometry.left());
    game.form2.Image2_Click();
    game.scene.outerGeometry.moveLeft(6000);
    form.B_food_Click();
    EXPECT_EQ(game.form2.window, MenuWindow::Shown);
    EXPECT_EQ(float(game.menuScene.outerGeometry.left()), first) << "hidden, not placed again";
    form.B_food_Click();
    EXPECT_EQ(game.form2.window, MenuWindow::Shown);

    game.shared.PetState = PetState::G;
    game.form2.closedByCloseBox();
    EXPECT_EQ(game.form2.window, MenuWindow::NotCreated);
    EXPECT_EQ(game.shared.PetState, PetState::G) << "closing chooses nothing";
    form.B_food_Click();
    EXPECT_EQ(float(game.menuScene.outerGeometry.left()), 6000 + 8445) << "created again, placed afresh";
}

} // namespace
