#include "form1.h"

void Form1::B_robot_Click()
{
    RobotDx = RobotSpeed;
    Im_robot.visible = true;
    Timer2.setEnabled(true);
}

void Form1::Timer2_Timer()
{
    // The meeting and the gone tests both read the robot's place from before this tick's move.
    const float middle = Im_robot.width / 2 + Im_robot.left;
    if (middle >= Image1.left) {
        RobotDx = -RobotSpeed;
        shared.PetState = PetState::F;
    }
    if (Im_robot.left < -500) {
        Timer2.setEnabled(false);
        Im_robot.left = -350;
    }
    // Also right after it has gone, so the robot comes to rest at -450.
    Im_robot.left = Im_robot.left + float(RobotDx);
    RobotFrame = RobotFrame + 1;
    if (RobotFrame >= 3)
        RobotFrame = 1;
    if (RobotDx < 0)
        setPicture(Im_robot, RobotFrame == 1 ? RobotPicL1 : RobotPicL2);
    else
        setPicture(Im_robot, RobotFrame == 1 ? RobotPicR1 : RobotPicR2);
}

void Form1::frends()
{
    Im_robot.visible = false;
    Timer2.setEnabled(false);
    Timer1.setInterval(500);
    FriendsFrame = FriendsFrame + 1;
    switch (FriendsFrame) {
    case 1:
    case 3:
        loadPicture(Image1, QStringLiteral("frends1.bmp"));
        break;
    case 2:
    case 4:
        loadPicture(Image1, QStringLiteral("frends2.bmp"));
        break;
    case 6:
        loadPicture(Image1, QStringLiteral("L1.bmp"));
        shared.PetState = PetState::G;
        FriendsFrame = 0;
        Timer1.setInterval(200);
        Im_robot.visible = true;
        Timer2.setEnabled(true);
        break;
    default:
        break;  // the fifth tick keeps the last picture one tick longer
    }
}
