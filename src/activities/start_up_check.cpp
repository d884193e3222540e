#include "start_up_check.h"

#include "core/asset_dir.h"
#include "core/ending_lines.h"
#include "core/locale_text.h"
#include "core/picture_files.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Long enough for a writer that was caught between emptying a picture and writing it
// again (some milliseconds, tens on a busy disk) to finish, short enough to go unnoticed
// before the window opens; a picture still broken after it is refused.
constexpr std::chrono::milliseconds SecondLook(200);

// Why the folder cannot be reached, or an empty text when it can. The name ends in '/',
// so anything but a folder fails with "Not a directory".
QString folderProblem(const QString& folder)
{
    struct stat info {};
    return ::stat(fileNameBytes(folder).constData(), &info) == 0 ? QString() : fromLocaleEncoding(std::strerror(errno));
}

// The picture's "path: reason" line, or an empty text when it loads.
QString pictureProblem(const PictureStore& store, const QString& path)
{
    return store.problems({path}).value(0);
}

// One "path: reason" line for every picture that cannot be read, in the order given;
// those caught just changed are read again after one pause for them all.
QStringList pictureProblems(const PictureStore& store, const QStringList& paths, WallClock& clock)
{
    QStringList problems;
    QList<qsizetype> caughtChanging;
    for (const QString& path : paths) {
        problems << pictureProblem(store, path);
        if (!problems.last().isEmpty() && store.changedWithinASecond(path))
            caughtChanging << problems.size() - 1;
    }
    if (!caughtChanging.isEmpty()) {
        clock.pause(SecondLook);
        for (const qsizetype i : caughtChanging)
            problems[i] = pictureProblem(store, paths[i]);
    }
    problems.removeAll(QString());
    return problems;
}

} // namespace

QString startUpProblem(Game& game, const Platform& platform)
{
    const QString programFolder = platform.programFolder();
    if (programFolder.isEmpty())
        return cannotStart(QStringLiteral("cannot find the folder that holds its program file"));
    const QString pictureFolder = assetDirFor(programFolder);
    if (const QString problem = folderProblem(pictureFolder); !problem.isEmpty())
        return cannotStart(QStringLiteral("cannot find its picture folder %1: %2").arg(pictureFolder, problem));
    QStringList paths;
    for (const QString& file : pictureFiles())
        paths << pictureFolder + file;
    const QStringList problems = pictureProblems(game.store, paths, platform.clock());
    if (!problems.isEmpty())
        return cannotStart(QStringLiteral("these pictures are missing or unreadable: ") + problems.join(QStringLiteral("; ")));
    try {
        game.form1.Form_Load();
    } catch (const PictureError& error) {
        return cannotStart(QStringLiteral("cannot read the picture %1: %2").arg(error.path, error.reason));
    }
    return {};
}
