/*
 * Follows the pet into death and back on the simulated clock. A handler changes the state at once,
 * while the death picture waits for the next animation tick, so the tests look both right after a
 * call and after running the clock on. The last two tests cover the exit button and a picture file
 * that is gone.
 */
#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

TEST_F(GameTest, ADeadPetShowsItsPictureFromTheNextTickOn)
{
    runUntil(5000);
    const QString walking = shown(form.Image1);
    form.B_death_Click();
    EXPECT_EQ(game.shared.PetState, PetState::D);
    EXPECT_EQ(shown(form.Image1), walking);
    runUntil(5200);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("d1.bmp"));
    const float left = form.Image1.left;
    runUntil(8000);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("d1.bmp"));
    EXPECT_EQ(form.Image1.left, left);
    EXPECT_EQ(game.shared.PetState, PetState::D);
}

TEST_F(GameTest, DyingWhileHatchingKeepsTheHatchingCount)
{
    runUntil(2200);
    form.B_death_Click();
    // The ticks at 200, 1200 and 2200 counted to 3. The one at 3200 finds a dead pet and leaves
    // the count alone.
    runUntil(3200);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("d1.bmp"));
    EXPECT_EQ(form.FrameNo, 3);
}

TEST_F(GameTest, AClickGetsADeadPetUpAndWalking)
{
    runUntil(5000);
    form.B_death_Click();
    runUntil(5200);
    form.Image1_Click();
    EXPECT_EQ(shown(form.Image1), QStringLiteral("d2.bmp"));
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.Timer1.interval(), 200);
    const float left = form.Image1.left;
    // The click at 5200 sets a 200 ms tick, so its own picture holds until 5399 and the first step
    // comes at 5400.
    runUntil(5399);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("d2.bmp"));
    runUntil(5400);
    EXPECT_NE(shown(form.Image1), QStringLiteral("d2.bmp"));
    EXPECT_EQ(form.Image1.left, left - 100);
}

TEST_F(GameTest, AClickStartsAStoppedAnimationTickBeforeADeathIsShown)
{
    runUntil(5000);
    form.Timer1.setEnabled(false);
    form.B_death_Click();
    runUntil(6000);
    EXPECT_NE(shown(form.Image1), QStringLiteral("d1.bmp"));
    form.Image1_Click();
    EXPECT_TRUE(form.Timer1.enabled());
    EXPECT_EQ(game.shared.PetState, PetState::G);
    runUntil(6200);
    // Comparing the first letter accepts whichever walking picture is due.
    EXPECT_EQ(shown(form.Image1).left(1), QStringLiteral("L"));
}

TEST_F(GameTest, TheExitButtonAsksThePlatformToQuit)
{
    form.Command1_Click();
    EXPECT_EQ(platform.quitCalls, 1);
}

TEST_F(GameTest, AMissingPictureFailsTheTickThatShowsIt)
{
    pictures.remove(QStringLiteral("d1.bmp"));
    form.B_death_Click();
    // A plain try block lets the test check which path the error carries, not just its type.
    try {
        runUntil(200);
        FAIL() << "the dead pet was shown without its picture";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.path, pictures.path(QStringLiteral("d1.bmp")));
    }
}

} // namespace
