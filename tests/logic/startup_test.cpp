/*
 * Checks what Form_Load leaves behind before any tick has fired: the variables, the window's
 * elements and timers, and the robot pictures. The GameTest cases receive a game whose form is
 * already loaded by the fixture. The last two build their own and call Form_Load themselves,
 * because the picture files have to be altered before it reads them.
 */
#include "picture_folder.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST_F(GameTest, StartUpGivesTheVariablesTheirStartValues)
{
    EXPECT_EQ(game.shared.PetState, PetState::B);
    EXPECT_EQ(game.shared.AssetDir, pictures.path(QString()));
    EXPECT_TRUE(game.shared.AssetDir.endsWith(u'/'));
    EXPECT_EQ(game.shared.Satiety, 100);
    EXPECT_EQ(game.shared.Vigour, 100);
    EXPECT_FALSE(game.shared.FoodKind.has_value());
    EXPECT_EQ(form.WalkSpeed, 100);
    EXPECT_EQ(form.WalkDx, -100);
    EXPECT_EQ(form.RobotSpeed, 100);
    EXPECT_EQ(form.RobotDx, 100);
    EXPECT_EQ(form.Lives, 3);
    EXPECT_EQ(form.FrameNo, 0);
}

TEST_F(GameTest, TheWindowStartsInItsDesignState)
{
    // The leading colon marks a Qt resource, so the egg comes from the program itself and not from
    // the picture folder.
    EXPECT_EQ(shown(form.Image1), QStringLiteral(":/pictures/egg.xpm"));
    EXPECT_FALSE(form.Image1.picture.image.isNull());
    EXPECT_EQ(form.Image1.left, 3840);
    EXPECT_EQ(form.Image1.top, 5160);
    EXPECT_FALSE(game.scene.at(QStringLiteral("Im_food")).visible);
    for (const Element* life : {&form.Image4, &form.Image5, &form.Image6})
        EXPECT_TRUE(life->visible);
    EXPECT_EQ(form.Timer1.interval(), 200);
    EXPECT_TRUE(form.Timer1.enabled());
    EXPECT_EQ(form.Timer5.interval(), 1000);
    EXPECT_TRUE(form.Timer5.enabled());
}

TEST_F(GameTest, EveryBuiltInPictureIsThere)
{
    for (const Element& e : game.scene.elements()) {
        // Im_food is left out; it starts hidden.
        if (e.kind == ElementKind::Image && e.name != u"Im_food") {
            EXPECT_FALSE(e.picture.image.isNull()) << qPrintable(e.name);
        }
    }
}

TEST(StartUp, RobotPicturesAreReadInOrderWithSilverMadeTransparent)
{
    PictureFolder pictures;
    const QStringList files = {"_FL1.bmp", "_FL2.bmp", "_FR1.bmp", "_FR2.bmp"};
    for (int i = 0; i < files.size(); ++i) {
        // RGB32 has no alpha channel, so the transparency found later can only come from the
        // loading.
        QImage robot(32, 32, QImage::Format_RGB32);
        robot.fill(qRgb(192, 192, 192));
        // The file's index goes into the red part of one pixel, so two pictures read in the wrong
        // order are told apart by content as well as by name.
        robot.setPixel(16, 16, qRgb(i, 0, 200));
        ASSERT_TRUE(robot.save(pictures.path(files[i]), "BMP"));
    }
    FakePlatform platform(pictures.programFolder());
    Game game(platform);
    game.form1.Form_Load();
    const Picture* robots[] = {&game.form1.RobotPicL1, &game.form1.RobotPicL2, &game.form1.RobotPicR1, &game.form1.RobotPicR2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(robots[i]->name, files[i]);
        EXPECT_EQ(qAlpha(robots[i]->image.pixel(0, 0)), 0);
        // qRgb gives full opacity, so equality also shows that a pixel that isn't silver stays
        // opaque.
        EXPECT_EQ(robots[i]->image.pixel(16, 16), qRgb(i, 0, 200));
    }
}

TEST(StartUp, AMissingRobotPictureStopsStartUpWithItsPath)
{
    PictureFolder pictures;
    pictures.remove(QStringLiteral("_FR2.bmp"));
    FakePlatform platform(pictures.programFolder());
    Game game(platform);
    try {
        game.form1.Form_Load();
        // FAIL leaves the test at once; an exception of another type would pass the catch below
        // and be reported by GoogleTest as a failure.
        FAIL() << "start-up went on without _FR2.bmp";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.path, pictures.path(QStringLiteral("_FR2.bmp")));
    }
}

} // namespace
