/*
 * Runs the built game as a separate process and judges it from outside: by its windows, its exit
 * status and what it writes as errors. One test starts it from several working directories,
 * follows the pet from egg to walking and ends the game with a click. The others run a private
 * copy, spoil its pictures before or during the run, answer the message box, and only then expect
 * status 1 and the path at fault among the errors.
 */
#include "running_game.h"

#include "core/picture_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

const QPoint ExitButton = Command1.middle();

class EndToEnd : public RunningGame {
protected:
    // Answers the error message box the way a person would, with Return.
    void dismissMessageBox()
    {
        const QString title = QStringLiteral("^Pilemo$");
        // The main window bears the same title, so the title alone would not tell the box apart;
        // isDialog does. A failed ASSERT leaves only this helper, and the calling test goes on to
        // its own checks.
        ASSERT_NE(x.waitForWindow(game, title, 30s, [this](unsigned long id) { return x.isDialog(id); }), 0u) << "no message box";
        const auto windows = x.windows(title);
        ASSERT_TRUE(windows) << "the windows could not be listed";
        for (unsigned long window : *windows) {
            const auto size = x.windowSize(window);
            ASSERT_TRUE(size) << "the size of window " << window << " could not be read";
            EXPECT_NE(*size, MainWindowSize) << "the main window is open beside the message box";
        }
        x.answerDialogs(title);
    }
};

class StartedFrom : public EndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartedFrom, TheEggHatchesThePetWalksAndExitEndsTheGame)
{
    QTemporaryDir elsewhere;
    const QString where = QString::fromUtf8(GetParam());
    // "build" and "temp" stand for folders known only at run time; any other parameter, here "/",
    // is used as the path itself.
    start(BuildDir + QStringLiteral("bin/pilemo"), where == u"build" ? BuildDir : where == u"temp" ? elsewhere.path() : where);
    const unsigned long window = waitForMainWindow(30s);
    ASSERT_NE(window, 0u) << "no window of the main window's size";

    const QImage egg = stored(QStringLiteral("egg.xpm"));
    // The egg may have cracked before the first screenshot is taken, so either picture will do.
    EXPECT_TRUE(game.waitWhileRunning([&] { return showsAt(x.screenshot(window), egg, PetPlace)
                                                || showsAt(x.screenshot(window), built(QStringLiteral("b1.bmp")), PetPlace); }, 1s))
        << "neither the egg nor its first crack at the pet's place";
    EXPECT_TRUE(game.waitWhileRunning([&] {
        const QImage shot = x.screenshot(window);
        // A null screenshot shows no egg either; without this check it would pass for a change.
        return !shot.isNull() && !showsAt(shot, egg, PetPlace);
    }, 1500ms))
        << "the egg did not change within 1.5 s";

    const QImage walkingLeft[] = {built(QStringLiteral("L1.bmp")), built(QStringLiteral("L2.bmp"))};
    EXPECT_TRUE(game.waitWhileRunning([&] {
        const QImage shot = x.screenshot(window);
        for (const QImage& frame : walkingLeft) {
            const auto walkedTo = findOnRow(shot, frame);
            // Only a place strictly left of where the egg lay proves that the pet has walked; a
            // frame found at PetPlace.x() itself does not count.
            if (walkedTo && *walkedTo >= 0 && *walkedTo < PetPlace.x())
                return true;
        }
        return false;
    }, 5s)) << "no pet walking left of the egg's place within 5 s";

    x.click(window, ExitButton);
    EXPECT_EQ(exitStatus(5s), 0);
}

INSTANTIATE_TEST_SUITE_P(WorkingDirectories, StartedFrom, ::testing::Values("build", "temp", "/"));

// A copy of the built game in a folder of its own, laid out like an install.
class GameCopy {
public:
    GameCopy()
    {
        // QFile::copy creates no folders, so both must exist before the copying starts.
        QDir(dir_.path()).mkpath(QStringLiteral("bin"));
        QDir(dir_.path()).mkpath(QStringLiteral("share/games/pilemo"));
        QFile::copy(BuildDir + QStringLiteral("bin/pilemo"), program());
        for (const QString& file : pictureFiles())
            QFile::copy(PictureDir + file, path(file));
    }
    QString program() const { return dir_.path() + QStringLiteral("/bin/pilemo"); }
    // An empty name gives the picture folder itself with its closing slash, the form the missing
    // folder's message is compared with.
    QString path(const QString& file) const { return dir_.path() + QStringLiteral("/share/games/pilemo/") + file; }

private:
    // Deletes the whole copy when it goes out of scope, so a GameCopy must outlive the game
    // started from it.
    QTemporaryDir dir_;
};

TEST_F(EndToEnd, ABrokenPictureFolderIsNamedInFullBeforeAnyWindowOpens)
{
    GameCopy copy;
    QFile::remove(copy.path(QStringLiteral("d1.bmp")));
    // QFile::copy keeps the source's permissions, so a read-only picture could refuse to be opened
    // for writing; a new file avoids that.
    QFile::remove(copy.path(QStringLiteral("L2.bmp")));
    QFile garbage(copy.path(QStringLiteral("L2.bmp")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a picture");
    garbage.close();

    start(copy.program());
    dismissMessageBox();
    EXPECT_EQ(exitStatus(5s), 1);
    const QString errors = QString::fromUtf8(game.errors());
    EXPECT_TRUE(errors.contains(copy.path(QStringLiteral("d1.bmp")))) << qPrintable(errors);
    EXPECT_TRUE(errors.contains(copy.path(QStringLiteral("L2.bmp")))) << qPrintable(errors);
}

TEST_F(EndToEnd, APictureFolderFoundNowhereIsNamedBeforeAnyWindowOpens)
{
    GameCopy copy;
    ASSERT_TRUE(QDir(copy.path(QString())).removeRecursively());
    start(copy.program());
    dismissMessageBox();
    EXPECT_EQ(exitStatus(5s), 1);
    const QString errors = QString::fromUtf8(game.errors());
    EXPECT_TRUE(errors.contains(QStringLiteral("pilemo: Pilemo cannot start: cannot find its picture folder %1: No such file or directory\n")
                                    .arg(copy.path(QString()))))
        << qPrintable(errors);
}

TEST_F(EndToEnd, APictureThatVanishesWhileTheGameRunsEndsItWithStatusOne)
{
    GameCopy copy;
    start(copy.program());
    // The pictures must be whole until the window is open, or the game would refuse at startup
    // instead of failing while it runs.
    ASSERT_NE(waitForMainWindow(30s), 0u);
    QFile::remove(copy.path(QStringLiteral("b3.bmp"))); // shown 2.2 s after start
    dismissMessageBox();
    EXPECT_EQ(exitStatus(5s), 1);
    const QString errors = QString::fromUtf8(game.errors());
    EXPECT_TRUE(errors.contains(copy.path(QStringLiteral("b3.bmp")))) << qPrintable(errors);
}

} // namespace
