#include "core/start_up_check.h"
#include "picture_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(StartUpCheck, AFineFolderStartsTheGame)
{
    PictureFolder pictures;
    FakePlatform platform(pictures.programFolder());
    Game game(platform);
    EXPECT_EQ(startUpProblem(game, platform), QString());
    EXPECT_EQ(game.shared.PetState, QStringLiteral("B"));
    EXPECT_EQ(game.shared.AssetDir, pictures.path(QString()));
}

TEST(StartUpCheck, AnUnknownProgramFolderStopsStartUpAndReadsNothing)
{
    FakePlatform platform{QString()};
    Game game(platform);
    EXPECT_EQ(startUpProblem(game, platform),
              QStringLiteral("Pilemo cannot start: cannot find the folder that holds its program file"));
    EXPECT_TRUE(game.shared.PetState.isEmpty()) << "Form_Load ran";
    EXPECT_TRUE(game.shared.AssetDir.isEmpty());
}

TEST(StartUpCheck, EveryBrokenPictureIsNamedOnOneLineBeforeFormLoad)
{
    PictureFolder pictures;
    pictures.remove(QStringLiteral("d1.bmp"));
    pictures.remove(QStringLiteral("_FR2.bmp"));
    FakePlatform platform(pictures.programFolder());
    Game game(platform);
    const QString problem = startUpProblem(game, platform);
    EXPECT_TRUE(problem.startsWith(QStringLiteral("Pilemo cannot start: these pictures are missing or unreadable: ")))
        << qPrintable(problem);
    EXPECT_TRUE(problem.contains(pictures.path(QStringLiteral("d1.bmp")) + QStringLiteral(": "))) << qPrintable(problem);
    EXPECT_TRUE(problem.contains(pictures.path(QStringLiteral("_FR2.bmp")) + QStringLiteral(": "))) << qPrintable(problem);
    EXPECT_EQ(problem.count(QStringLiteral("; ")), 1) << qPrintable(problem);
    EXPECT_FALSE(problem.contains(u'\n'));
    EXPECT_TRUE(game.shared.PetState.isEmpty()) << "Form_Load ran";
}

} // namespace
