/*
 * Runs startUpProblem on game folders that are sound, absent or damaged, and compares the message
 * it returns. An empty string means the game was started, which shows in PetState being B; after a
 * refusal PetState must still hold no value, because Form_Load is what fills it. Each test
 * prepares the files first, then the clock, the platform that refers to that clock, and the game
 * that uses the platform. A virtual clock makes the age of a file exact and lets a test act during
 * the check's pause.
 */
#include "core/picture_files.h"
#include "activities/start_up_check.h"
#include "crafted_pictures.h"
#include "picture_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// No test here calls Form_Load itself, so state B and a filled AssetDir show that startUpProblem
// ran it.
TEST(StartUpCheck, AFineFolderStartsTheGame)
{
    PictureFolder pictures;
    VirtualWallClock clock;
    FakePlatform platform(pictures.programFolder(), clock);
    Game game(platform);
    EXPECT_EQ(startUpProblem(game, platform), QString());
    EXPECT_EQ(game.shared.PetState, PetState::B);
    EXPECT_EQ(game.shared.AssetDir, pictures.path(QString()));
}

TEST(StartUpCheck, AnUnknownProgramFolderStopsStartUpAndReadsNothing)
{
    // The braces matter: with parentheses around QString() the line would declare a function
    // instead of making a platform.
    FakePlatform platform{QString()};
    Game game(platform);
    EXPECT_EQ(startUpProblem(game, platform),
              QStringLiteral("Pilemo cannot start: cannot find the folder that holds its program file"));
    EXPECT_FALSE(game.shared.PetState.has_value()) << "Form_Load ran";
    EXPECT_TRUE(game.shared.AssetDir.isEmpty());
}

// Pictures lying in the folder above bin/, where the rule does not look, and what stands in the
// picture folder's place: nothing, or a file.
TEST(StartUpCheck, APictureFolderFoundNowhereIsNamedWithTheReason)
{
    for (const bool fileInItsPlace : {false, true}) {
        // A new folder for each round, so the stray file of one case cannot meet the other.
        QTemporaryDir dir;
        const QDir root(dir.path());
        // Stops at share/games, leaving the last step, pilemo, to be absent or taken by a file.
        ASSERT_TRUE(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("share/games")));
        for (const QString& file : pictureFiles()) {
            QFile picture(root.filePath(file));
            ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        }
        if (fileInItsPlace) {
            QFile stray(root.filePath(QStringLiteral("share/games/pilemo")));
            ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        }
        VirtualWallClock clock;
        FakePlatform platform(root.filePath(QStringLiteral("bin")), clock);
        Game game(platform);
        // The two-argument arg fills both places in one pass, so a percent sign in the temporary
        // path would not be taken for a place marker.
        EXPECT_EQ(startUpProblem(game, platform),
                  QStringLiteral("Pilemo cannot start: cannot find its picture folder %1/share/games/pilemo/: %2")
                      .arg(dir.path(), fileInItsPlace ? QStringLiteral("Not a directory") : QStringLiteral("No such file or directory")));
        EXPECT_FALSE(game.shared.PetState.has_value()) << "Form_Load ran";
    }
}

TEST(StartUpCheck, EveryBrokenPictureIsNamedOnOneLineBeforeFormLoad)
{
    PictureFolder pictures;
    pictures.remove(QStringLiteral("d1.bmp"));
    pictures.remove(QStringLiteral("_FR2.bmp"));
    VirtualWallClock clock;
    FakePlatform platform(pictures.programFolder(), clock);
    Game game(platform);
    const QString problem = startUpProblem(game, platform);
    EXPECT_TRUE(problem.startsWith(QStringLiteral("Pilemo cannot start: these pictures are missing or unreadable: ")))
        << qPrintable(problem);
    EXPECT_TRUE(problem.contains(pictures.path(QStringLiteral("d1.bmp")) + QStringLiteral(": "))) << qPrintable(problem);
    EXPECT_TRUE(problem.contains(pictures.path(QStringLiteral("_FR2.bmp")) + QStringLiteral(": "))) << qPrintable(problem);
    // One separator means exactly two entries: the removed files are both listed and none of the
    // sound ones is. The order of the two is left open.
    EXPECT_EQ(problem.count(QStringLiteral("; ")), 1) << qPrintable(problem);
    EXPECT_FALSE(problem.contains(u'\n'));
    EXPECT_FALSE(game.shared.PetState.has_value()) << "Form_Load ran";
}

// Icons whose entries all point at one 4096x4096 PNG: each is refused from its directory.
TEST(StartUpCheck, IconsPointingAtAHugePictureStopStartUp)
{
    PictureFolder pictures;
    // The counts fall on either side of the limit of 64. Ten entries pass it, so sun.ico is
    // refused for the real size of its first image, although the entry claims 256x256; a hundred
    // entries are refused for their number.
    for (auto [file, entries] : {std::pair{"sun.ico", 10}, std::pair{"moon02.ico", 100}}) {
        QFile icon(pictures.path(QString::fromLatin1(file)));
        ASSERT_TRUE(icon.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The QFile closes at the end of each round, so the bytes are on disk before the check
        // reads them.
        ASSERT_GT(icon.write(iconPointingAtOneHugePng(entries)), 0);
    }
    VirtualWallClock clock;
    FakePlatform platform(pictures.programFolder(), clock);
    Game game(platform);
    const QString problem = startUpProblem(game, platform);
    EXPECT_TRUE(problem.contains(pictures.path(QStringLiteral("sun.ico"))
                                 + QStringLiteral(": image 1 of the icon is 4096x4096, more than 256 on a side")))
        << qPrintable(problem);
    EXPECT_TRUE(problem.contains(pictures.path(QStringLiteral("moon02.ico"))
                                 + QStringLiteral(": the icon lists 100 images, more than 64")))
        << qPrintable(problem);
    EXPECT_FALSE(game.shared.PetState.has_value()) << "Form_Load ran";
}

// L1.bmp found empty, as a rewrite that truncates it first leaves it for a moment, and
// changed the given time before the check; then written whole during the check's pause, or not.
struct SecondLook {
    // Shown by SCOPED_TRACE, since all rows run inside a single test.
    const char* name;
    // Age of the change at the moment of the check, measured on the virtual clock.
    std::chrono::milliseconds changedAgo;
    bool mendedDuringThePause;
    bool starts;
    // How many pauses the check must have asked for; a row expecting 0 never gets its mending
    // action run.
    qsizetype pauses;
};

// The limit lies between the third and fourth rows: 999 ms still earns a second look, 1000 ms does
// not. The last two rows offer mending as well, and are refused because no pause comes in which it
// could happen.
const SecondLook SecondLooks[] = {
    {"JustChangedAndMendedDuringThePauseStarts", 0ms, true, true, 1},
    {"JustChangedAndStillBrokenAfterThePauseIsRefused", 0ms, false, false, 1},
    {"ChangedJustUnderASecondAgoAndMendedDuringThePauseStarts", 999ms, true, true, 1},
    {"ChangedASecondAgoIsRefusedWithoutAPause", 1000ms, true, false, 0},
    {"ChangedMoreThanASecondAgoIsRefusedWithoutAPause", 1500ms, true, false, 0},
};

TEST(StartUpCheck, APictureCaughtJustChangedIsReadOnceMoreAfterAPause)
{
    for (const SecondLook& c : SecondLooks) {
        SCOPED_TRACE(c.name);
        PictureFolder pictures;
        const QString path = pictures.path(QStringLiteral("L1.bmp"));
        QFile emptied(path);
        ASSERT_TRUE(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
        emptied.close();
        VirtualWallClock clock;
        // Set after the truncation, so the change time read is that of the empty file. For 999ms
        // the clock stands 999'000'000 ns past it and moves only when the check pauses, however
        // slowly the test runs.
        clock.now = pictures.changedNs(QStringLiteral("L1.bmp")) + std::chrono::nanoseconds(c.changedAgo).count();
        // The action captures by reference, which holds because pictures outlives the check that
        // runs it.
        if (c.mendedDuringThePause)
            clock.duringAPause = [&] { pictures.write(QStringLiteral("L1.bmp"), QSize(32, 32)); };
        FakePlatform platform(pictures.programFolder(), clock);
        Game game(platform);
        const QString problem = startUpProblem(game, platform);
        EXPECT_EQ(problem, c.starts ? QString()
                                    : QStringLiteral("Pilemo cannot start: these pictures are missing or unreadable: %1: empty file").arg(path));
        // Both branches become an optional, so a refused start is compared with no state at all
        // rather than with some default one.
        EXPECT_EQ(game.shared.PetState, c.starts ? std::optional(PetState::B) : std::nullopt) << "Form_Load ran, or did not";
        EXPECT_EQ(clock.pauses.size(), c.pauses);
    }
}

} // namespace
