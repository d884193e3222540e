/*
 * Drives the game in virtual time and checks where the pet stands and which picture it shows as it
 * walks. The fixture has already loaded the form, so a test only moves the clock with runUntil,
 * and some set the position, direction or pictures first. Positions are in twips, 15 to a pixel,
 * so a 32-pixel pet is 480 wide. Walking goes 100 twips per 200 ms step, and the tests read the
 * position right after the step they name.
 */
#include "picture_folder.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Virtual time in milliseconds when the egg is done; the first step comes 200 ms later, at 4400.
const qint64 Hatched = 4200;

TEST_F(GameTest, TheFirstStepsGoLeftInTwoFrames)
{
    const struct { qint64 at; const char* shown; float left; } steps[] = {
        {Hatched + 200, "L1.bmp", 3740},
        {Hatched + 400, "L2.bmp", 3640},
        {Hatched + 600, "L1.bmp", 3540},
        {Hatched + 800, "L2.bmp", 3440},
    };
    for (const auto& step : steps) {
        runUntil(step.at);
        EXPECT_EQ(shown(form.Image1), QString::fromUtf8(step.shown)) << step.at;
        EXPECT_EQ(form.Image1.left, step.left) << step.at;
    }
}

TEST_F(GameTest, ThePetTurnsAtBothTreesAndStaysBetweenThem)
{
    // From 3840, 24 steps left reach 1440, the first position at or past the left tree's edge of
    // 1455. Step 25 already goes right, and step 64 reaches 1540 + 39 * 100 = 5440, where 5440 +
    // 480 passes 5880.
    runUntil(Hatched + 24 * 200);
    EXPECT_EQ(form.Image1.left, 1440);
    runUntil(Hatched + 25 * 200);
    EXPECT_EQ(form.Image1.left, 1540);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("R1.bmp"));
    runUntil(Hatched + 64 * 200);
    EXPECT_EQ(form.Image1.left, 5440);
    runUntil(Hatched + 65 * 200);
    EXPECT_EQ(form.Image1.left, 5340);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("L1.bmp"));

    float lowest = form.Image1.left;
    float highest = form.Image1.left;
    // One lap is 80 steps or 16 seconds, so this stretch covers over three laps and would show a
    // turning point that drifts.
    for (qint64 t = Hatched + 66 * 200; t < 70'000; t += 200) {
        runUntil(t);
        lowest = std::min(lowest, form.Image1.left);
        highest = std::max(highest, form.Image1.left);
    }
    EXPECT_EQ(lowest, 1440);
    EXPECT_EQ(highest, 5440);
}

struct TreeCase {
    const char* what;
    float left;
    int walkDx;
    int keyBefore;   // 0: no key pressed before the step
    float leftAfter;
};

class TreeTest : public GameTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(TreeTest, OneStep)
{
    runUntil(Hatched);
    form.Image1.left = GetParam().left;
    form.WalkDx = GetParam().walkDx;
    // The key is pressed before the step, so the step's own tree test has the last word: Left at
    // 1440 asks for -100, but the pet still goes to 1540.
    if (GetParam().keyBefore)
        form.Form_KeyDown(qint16(GetParam().keyBefore), 0);
    runUntil(Hatched + 200);
    EXPECT_EQ(form.Image1.left, GetParam().leftAfter) << GetParam().what;
}

// The left tree's right edge is 120 + 1335 = 1455; the right tree's Left is 5880.
INSTANTIATE_TEST_SUITE_P(Trees, TreeTest, ::testing::Values(
    TreeCase{"left edge equal to the left tree's right edge turns right", 1455, -100, 0, 1555},
    TreeCase{"just right of the left tree keeps walking left", 1456, -100, 0, 1356},
    TreeCase{"right edge equal to the right tree's Left turns left", 5400, 100, 0, 5300},
    TreeCase{"just left of the right tree keeps walking right", 5399, 100, 0, 5499},
    TreeCase{"the Left arrow at the left tree cannot walk it into the tree", 1440, 100, 37, 1540},
    TreeCase{"the Right arrow at the right tree cannot walk it into the tree", 5440, -100, 39, 5340},
    TreeCase{"the Right arrow turns a pet walking left", 3000, -100, 39, 3100},
    TreeCase{"the Left arrow turns a pet walking right", 3000, 100, 37, 2900},
    TreeCase{"other keys change nothing", 3000, 100, 38, 3100}));

TEST_F(GameTest, TheRightTreeTestReadsTheWidthOfThePictureShown)
{
    // Both walking frames are replaced before the first step, so the pet measures 64 * 15 = 960
    // twips whichever of them is shown.
    pictures.write(QStringLiteral("R1.bmp"), QSize(64, 32));
    pictures.write(QStringLiteral("R2.bmp"), QSize(64, 32));
    runUntil(Hatched);
    form.Image1.left = 4540;
    form.WalkDx = 100;
    float highest = 0;
    for (qint64 t = Hatched + 200; t <= Hatched + 3000; t += 200) {
        runUntil(t);
        highest = std::max(highest, form.Image1.left);
    }
    EXPECT_EQ(highest, 4940) << "a 960-twip pet turns once 4940 + 960 reaches 5880";
}

TEST_F(GameTest, ArrowKeysOnlyChangeTheDirectionWhileThePetHatches)
{
    // The key comes mid-hatching: the direction changes at once, but the position stays at 3840
    // until the first walking step takes it right.
    runUntil(1200);
    form.Form_KeyDown(39, 0);
    EXPECT_EQ(form.WalkDx, 100);
    runUntil(2200);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("b3.bmp"));
    EXPECT_EQ(form.Image1.left, 3840);
    runUntil(Hatched + 200);
    EXPECT_EQ(form.Image1.left, 3940);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("R1.bmp"));
}

} // namespace
