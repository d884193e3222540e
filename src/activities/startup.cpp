/*
 * Sets the values a game starts with and loads the robot's four pictures once, so that its steps
 * reuse them.
 */
#include "form1.h"

#include "core/asset_dir.h"

void Form1::Form_Load()
{
    WalkSpeed = 100;
    WalkDx = -WalkSpeed;
    Lives = 3;
    RobotSpeed = 100;
    RobotDx = WalkSpeed;
    shared.PetState = PetState::B;
    // Must come before the robot pictures, whose paths are built from AssetDir.
    shared.AssetDir = assetDirFor(platform_.programFolder());
    RobotPicL1 = loadRobotPicture(QStringLiteral("_FL1.bmp"));
    RobotPicL2 = loadRobotPicture(QStringLiteral("_FL2.bmp"));
    RobotPicR1 = loadRobotPicture(QStringLiteral("_FR1.bmp"));
    RobotPicR2 = loadRobotPicture(QStringLiteral("_FR2.bmp"));
    shared.Satiety = 100;
    shared.Vigour = 100;
}

Picture Form1::loadRobotPicture(const QString& file) const
{
    return store_.loadKeyed(shared.AssetDir + file, RobotMaskColour);
}
