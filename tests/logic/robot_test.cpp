/*
 * Follows the robot from its call to its parking place: it walks right until it meets the pet, the
 * two play, and it walks off to the left. Most tests call Timer2_Timer for the robot's steps and
 * Timer1_Timer for the playing, so the scheduler's clock stands still and each tick can be checked
 * alone. The last test lets the scheduler run both timers together.
 */
#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

// The robot's visits with the pet standing still at its design place (Left 3840).
class RobotVisit : public GameTest {
protected:
    // The state is set directly, without hatching the pet on the clock, so the pet stays at 3840
    // unless a test moves it.
    RobotVisit() { game.shared.PetState = PetState::G; }

    void robotTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            form.Timer2_Timer();
    }
    bool walksLeft() const
    {
        // QImage compares pixels, so this tells which frame is shown by its content. Either of the
        // two frames will do, as they alternate from step to step.
        const QImage& now = form.Im_robot.picture.image;
        return now == form.RobotPicL1.image || now == form.RobotPicL2.image;
    }
    bool walksRight() const
    {
        const QImage& now = form.Im_robot.picture.image;
        return now == form.RobotPicR1.image || now == form.RobotPicR2.image;
    }
};

TEST_F(RobotVisit, TheRobotWalksInFortyOneStepsAndMeetsThePetOnTheFortySecondTick)
{
    form.B_robot_Click();
    EXPECT_TRUE(form.Im_robot.visible);
    EXPECT_TRUE(form.Timer2.enabled());
    for (int step = 1; step <= 41; ++step) {
        form.Timer2_Timer();
        // The robot starts at -500, so step 41 brings it to -500 + 4100 = 3600.
        ASSERT_EQ(form.Im_robot.left, -500 + 100 * step) << step;
        ASSERT_EQ(form.Im_robot.picture.image, step % 2 ? form.RobotPicR1.image : form.RobotPicR2.image) << step;
    }
    EXPECT_EQ(form.Im_robot.left, 3600);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    form.Timer2_Timer();
    EXPECT_EQ(game.shared.PetState, PetState::F);
    EXPECT_EQ(form.RobotDx, -100);
    // The meeting tick turns the robot round and then moves it, so it goes from 3600 straight to
    // 3500.
    EXPECT_EQ(form.Im_robot.left, 3500);
    EXPECT_TRUE(walksLeft());
}

TEST_F(RobotVisit, TheRobotMeetsThePetWhateverItIsDoing)
{
    for (PetState state : {PetState::B, PetState::E, PetState::S, PetState::D, PetState::W, PetState::M, PetState::P}) {
        game.shared.PetState = state;
        // Each meeting leaves the robot at 3500 and heading left, so every round puts it back and
        // calls it again, which turns it to the right.
        form.Im_robot.left = 3600;
        form.B_robot_Click();
        form.Timer2_Timer();
        EXPECT_EQ(game.shared.PetState, PetState::F) << state;
    }
}

TEST_F(RobotVisit, TheTwoPlaySixTicksWithTheRobotHidden)
{
    form.Im_robot.left = 3600;
    form.B_robot_Click();
    form.Timer2_Timer();
    // One picture for each of the first five ticks, with the last one held for two. The sixth tick
    // shows no playing picture: it ends the visit and sends the robot on its way.
    const char* pictures[] = {"frends1.bmp", "frends2.bmp", "frends1.bmp", "frends2.bmp", "frends2.bmp"};
    for (int tick = 1; tick <= 5; ++tick) {
        form.Timer1_Timer();
        SCOPED_TRACE(tick);
        EXPECT_EQ(shown(form.Image1), QString::fromLatin1(pictures[tick - 1]));
        EXPECT_FALSE(form.Im_robot.visible);
        EXPECT_FALSE(form.Timer2.enabled());
        EXPECT_EQ(form.Timer1.interval(), 500);
        EXPECT_EQ(form.FriendsFrame, tick);
    }
    form.Timer1_Timer();
    EXPECT_EQ(shown(form.Image1), QStringLiteral("L1.bmp"));
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.FriendsFrame, 0);
    EXPECT_EQ(form.Timer1.interval(), 200);
    EXPECT_TRUE(form.Im_robot.visible);
    EXPECT_TRUE(form.Timer2.enabled());
    EXPECT_EQ(form.Im_robot.left, 3500) << "the robot walks off from where it stood";
}

TEST_F(RobotVisit, TheRobotLeavesThroughMinusSixHundredAndParksAtMinusFourHundredFifty)
{
    form.Timer2.setEnabled(true);
    form.RobotDx = -100;
    form.Im_robot.left = -400;
    // The robot still stands at -600 for one tick. The next step would pass that place, so it is
    // parked at -450 and its timer stops.
    const float lefts[] = {-500, -600, -450};
    for (float left : lefts) {
        EXPECT_TRUE(form.Timer2.enabled()) << left;
        form.Timer2_Timer();
        EXPECT_EQ(form.Im_robot.left, left);
    }
    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_TRUE(walksLeft());

    // Called again from its parked place, with the pet walked off to the left of it.
    form.Image1.left = -1000;
    form.B_robot_Click();
    // The pet is already to the left, so the first tick is a meeting and turns the robot from -450
    // to -550. The step after that would reach -650, past -600, and parks it again.
    const float again[] = {-550, -450};
    for (float left : again) {
        form.Timer2_Timer();
        EXPECT_EQ(form.Im_robot.left, left);
    }
    EXPECT_FALSE(form.Timer2.enabled());
}

TEST_F(RobotVisit, TheRobotSetsOffRightFromItsParkedPlace)
{
    form.Im_robot.left = -450;
    form.RobotDx = -100;
    form.B_robot_Click();
    form.Timer2_Timer();
    EXPECT_EQ(form.Im_robot.left, -350);
    EXPECT_TRUE(walksRight());
}

TEST_F(RobotVisit, TheWalkButtonStopsTheComingRobotWhereItStands)
{
    form.B_robot_Click();
    robotTicks(10);
    form.B_Go_Click();
    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_TRUE(form.Im_robot.visible);
    // Ten steps from -500. The robot keeps this place while stopped, so the next call goes on from
    // here to 600.
    EXPECT_EQ(form.Im_robot.left, 500);
    form.B_robot_Click();
    form.Timer2_Timer();
    EXPECT_EQ(form.Im_robot.left, 600);
}

TEST_F(RobotVisit, PlayingCutShortResumesItsCountAtTheNextMeeting)
{
    form.Im_robot.left = 3600;
    form.B_robot_Click();
    form.Timer2_Timer();
    form.Timer1_Timer();
    form.Timer1_Timer();
    form.B_Go_Click();
    EXPECT_FALSE(form.Im_robot.visible);
    EXPECT_FALSE(form.Timer2.enabled());
    // The walk button hides the robot but keeps the count, so the next meeting goes on with the
    // third picture and has fewer ticks left to play.
    EXPECT_EQ(form.FriendsFrame, 2);
    EXPECT_EQ(form.Im_robot.left, 3500);

    form.Image1.left = 3000;  // the pet walked left past the robot's middle
    form.B_robot_Click();
    EXPECT_TRUE(form.Im_robot.visible);
    form.Timer2_Timer();
    EXPECT_EQ(game.shared.PetState, PetState::F) << "met on the first tick";
    form.Timer1_Timer();
    EXPECT_EQ(form.FriendsFrame, 3);
    EXPECT_EQ(shown(form.Image1), QStringLiteral("frends1.bmp"));
}

TEST_F(GameTest, TheRobotComesAndGoesOnItsOwnClock)
{
    runUntil(4200);  // hatched: the pet walks left from 3840 while the robot walks right
    form.B_robot_Click();
    qint64 met = 0;
    // Steps of 10 ms divide the robot's 150 ms evenly, so the loop sees the meeting at the exact
    // time of its tick. Zero can mean not met yet, because the times begin at 4200.
    for (qint64 t = 4200; t < 20'000 && !met; t += 10) {
        runUntil(t);
        if (game.shared.PetState == PetState::F)
            met = t;
    }
    ASSERT_NE(met, 0);
    EXPECT_EQ((met - 4200) % 150, 0) << "the meeting is the robot's";
    // Long enough for the six playing ticks and the way back, which even from 3500 takes 42 ticks
    // of 150 ms, or 6.3 seconds.
    runUntil(met + 30'000);
    EXPECT_EQ(form.Im_robot.left, -450);
    EXPECT_FALSE(form.Timer2.enabled());
    EXPECT_TRUE(form.Im_robot.visible);
}

} // namespace
