/*
 * Checks the feed button and the food menu it opens. The button sets the animation tick to one
 * second and shows the menu; a click on a food sets the eating state, the kind and the satiety,
 * then hides the menu, and the meal itself waits for the animation tick. The menu is placed when
 * it is created, from the main window's outer rectangle and the available screen. Hiding keeps
 * that place, while the close box destroys the menu, so the next press places it anew.
 */
#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

// The time in milliseconds of the tick that ends an undisturbed hatching. Walking ticks follow
// every 200 ms from there.
const qint64 Hatched = 4200;

TEST_F(GameTest, TheFeedButtonRestartsTheTickWhileThePetWalks)
{
    // Steps were taken at 200 and 400 ms after hatching and the next was due at 600. The press at
    // 450 starts a full second over, so it comes at 1450, and that walking tick brings back the
    // 200 ms pace.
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
    // Plenty of satiety keeps hunger out of the way, since a hungry pet does not fall asleep.
    game.shared.Satiety = 10'000;
    game.shared.Vigour = 1;
    runUntil(Hatched + 800);  // vigour used up: asleep at 500 ms
    form.B_food_Click();
    const qint64 pressed = game.scheduler.now();
    const int frameNo = form.FrameNo;
    // At the sleeping pace of 500 ms a frame would have come by now, so an unchanged count shows
    // that the press restarted the tick at the slower pace.
    runUntil(pressed + 999);
    EXPECT_EQ(form.FrameNo, frameNo);
    runUntil(pressed + 1000);
    EXPECT_NE(form.FrameNo, frameNo);
    EXPECT_EQ(form.Timer1.interval(), 1000);
    EXPECT_EQ(game.shared.PetState, PetState::S);
}

TEST_F(GameTest, EachFoodIsAChoiceInEveryStateAndHidesTheMenu)
{
    // The handlers are held as member pointers so that one loop can drive all three. The drink
    // feeds nothing, hence its gain of 0.
    const struct { void (Form2::*click)(); FoodKind food; int satietyGain; } choices[] = {
        {&Form2::Image1_Click, FoodKind::K, 30},
        {&Form2::Image2_Click, FoodKind::C, 20},
        {&Form2::Image3_Click, FoodKind::B, 0},
    };
    for (const auto& choice : choices) {
        for (PetState state : {PetState::B, PetState::G, PetState::E, PetState::S, PetState::D, PetState::P, PetState::M, PetState::F, PetState::W}) {
            SCOPED_TRACE(testing::Message() << choice.food << " in " << state);
            // The previous choice hid the menu, so it is opened again for every state.
            form.B_food_Click();
            EXPECT_EQ(game.form2.window, MenuWindow::Shown);
            game.shared.PetState = state;
            game.shared.Satiety = 90;
            // A count other than 0 shows that choosing a food does not reset it.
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
    // Two pots add 30 each to 90, and the sum is not cut off at 100.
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
    // The tick starts again at 5000 ms after hatching with the one-second interval set by the feed
    // button, so the first food picture comes at 6000.
    form.Timer1.setEnabled(true);
    runUntil(Hatched + 6000);
    EXPECT_EQ(shown(form.Im_food), QStringLiteral("fk_1.bmp"));
}

// Where the menu goes beside the main window, in twips.
enum class Side { Right, Left, OverTheClientArea };

// The rectangles are in twips. An empty screen rectangle means the screen is unknown and sets no
// limit.
struct PlaceCase {
    const char* what;
    QRectF mainWindow;
    QRectF screen;
    Side side;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }

class MenuPlace : public GameTest, public ::testing::WithParamInterface<PlaceCase> {};

// A frame of 8 px on the left, right and bottom and a 30 px title bar: 240 twips wider
// and 570 taller than the client area.
constexpr float Border = 8 * 15, TitleBar = 30 * 15;
// In pixels the framed main window is 563 by 493 and the framed menu 267 by 208. The placement
// rows below are built from these numbers.
const QSizeF Framed(8205 + 2 * Border, 6825 + TitleBar + Border);
const QSizeF FramedMenu(3765 + 2 * Border, 2550 + TitleBar + Border);

QRectF pixels(int x, int y, int width, int height) { return QRectF(x * 15, y * 15, width * 15, height * 15); }
QRectF framedAt(int x, int y) { return QRectF(QPointF(x * 15, y * 15), Framed); }

TEST_P(MenuPlace, IsBesideTheMainWindowWhereASideHasRoomAndNeverOverItsTitleBar)
{
    const PlaceCase& c = GetParam();
    // Both rectangles must be set before the button is pressed, because the menu is created and
    // placed during that click.
    game.scene.outerGeometry = c.mainWindow;
    game.scene.availableScreen = c.screen;
    form.B_food_Click();
    const QRectF menu = game.menuScene.outerGeometry;
    const QRectF& main = c.mainWindow;
    EXPECT_EQ(menu.size(), FramedMenu) << "framed as the main window is";
    EXPECT_TRUE(c.screen.isEmpty() || c.screen.contains(menu)) << "off the screen";
    const QRectF titleBar(main.left(), main.top(), main.width(), TitleBar);
    // Rectangles that merely share an edge do not intersect, so a menu standing right beside the
    // title bar passes.
    EXPECT_FALSE(menu.intersects(titleBar)) << "over the main window's title bar";
    switch (c.side) {
    case Side::Right:
        EXPECT_EQ(menu.left(), main.right());
        EXPECT_EQ(menu.top(), main.top());
        break;
    case Side::Left:
        EXPECT_EQ(menu.right(), main.left());
        EXPECT_EQ(menu.top(), main.top());
        break;
    // Example on the 1024 pixel screen: the main window at 230 ends at 793, and 793 + 267 is past
    // the edge, while 230 on the left is less than 267. The menu goes to 757, ending at 1024, with
    // its top at 131 + 30 = 161.
    case Side::OverTheClientArea:
        EXPECT_EQ(menu.right(), c.screen.right()) << "as far right as the screen lets it";
        EXPECT_EQ(menu.top(), titleBar.bottom()) << "right below the title bar";
        break;
    }
}

// The second row leaves exactly 267 pixels on the right, which must count as room. The rows with
// negative positions guard against treating 0 as the left edge of every screen: a main window at
// -573 has its menu at -840, still inside a screen starting at -1280.
INSTANTIATE_TEST_SUITE_P(Placements, MenuPlace, ::testing::Values(
    PlaceCase{"the right has room", framedAt(100, 60), pixels(0, 0, 1920, 1080), Side::Right},
    PlaceCase{"the right edge of the screen just reached", framedAt(1920 - 563 - 267, 60), pixels(0, 0, 1920, 1080), Side::Right},
    PlaceCase{"only the left has room", framedAt(1300, 60), pixels(0, 0, 1920, 1080), Side::Left},
    PlaceCase{"neither side on a 1024x768 screen, the main window centred", framedAt(230, 131), pixels(0, 0, 1024, 768), Side::OverTheClientArea},
    PlaceCase{"neither side on an 800x600 screen", framedAt(118, 50), pixels(0, 0, 800, 600), Side::OverTheClientArea},
    PlaceCase{"neither side below a top panel", framedAt(118, 27), pixels(0, 27, 800, 573), Side::OverTheClientArea},
    PlaceCase{"a screen left of the first, the right has room", framedAt(-1280 + 40, 0), pixels(-1280, 0, 1280, 1024), Side::Right},
    PlaceCase{"a screen left of the first, only the left has room", framedAt(-563 - 10, 0), pixels(-1280, 0, 1280, 1024), Side::Left},
    PlaceCase{"a screen that is not the first", framedAt(2000, 0), pixels(1920, 0, 1280, 1024), Side::Right},
    PlaceCase{"no screen known: no limit", framedAt(1900, 0), QRectF(), Side::Right}));

TEST_F(GameTest, TheMenuStaysOnTheScreenWhereverTheMainWindowStands)
{
    const struct { const char* what; QRectF mainWindow; QRectF screen; } cases[] = {
        {"a main window off the left edge", framedAt(-800, 100), pixels(0, 0, 1920, 1080)},
        {"a main window off the right edge", framedAt(1900, 100), pixels(0, 0, 1920, 1080)},
        {"a main window above the top", framedAt(100, -300), pixels(0, 0, 1920, 1080)},
        {"a main window low on the screen", framedAt(1300, 1000), pixels(0, 0, 1920, 1080)},
        {"too low for the menu below its title bar", framedAt(230, 700), pixels(0, 0, 1024, 768)},
        {"a screen narrower than the menu", framedAt(0, 0), pixels(0, 0, 200, 600)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A menu that already exists keeps its place, so it is destroyed first to have each case
        // placed afresh.
        game.form2.closedByCloseBox();
        game.scene.outerGeometry = c.mainWindow;
        game.scene.availableScreen = c.screen;
        form.B_food_Click();
        const QRectF menu = game.menuScene.outerGeometry;
        // A 267 pixel menu cannot fit a 200 pixel screen, so there it must start at the left edge.
        // The title bar is not checked here: with the main window at 700 on a 768 pixel screen no
        // room is left below it.
        EXPECT_TRUE(c.screen.contains(menu) || (menu.width() > c.screen.width() && menu.left() == c.screen.left()))
            << menu.left() / 15 << ", " << menu.top() / 15;
    }
}

TEST_F(GameTest, TheMenuKeepsItsPlaceUntilItsCloseBoxDestroysIt)
{
    game.scene.outerGeometry = framedAt(100, 60);
    form.B_food_Click();
    const float first = float(game.menuScene.outerGeometry.left());
    game.form2.Image2_Click();
    // The main window moves while the menu is hidden. The next press must show the menu where it
    // was, not beside the new position.
    game.scene.outerGeometry.moveLeft(400 * 15);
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
    // The main window now starts at 400 pixels and is 563 wide, so the new menu begins at 963.
    EXPECT_EQ(game.menuScene.outerGeometry.left(), game.scene.outerGeometry.right()) << "created again, placed afresh";
}

} // namespace
