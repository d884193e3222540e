#include "start_up_check.h"

#include "asset_dir.h"
#include "ending_lines.h"
#include "locale_text.h"
#include "picture_file.h"
#include "picture_files.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <thread>

namespace {

// Long enough for a writer that was caught between emptying a picture and writing it
// again (some milliseconds, tens on a busy disk) to finish, short enough to go unnoticed
// before the window opens; a picture still broken after it is refused.
constexpr std::chrono::milliseconds SecondLook(200);
// As the store reckons it: a file changed less than this long ago may be half written.
constexpr qint64 SettledNs = 1'000'000'000;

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

bool changedWithinASecond(const QString& path, qint64 nowNs)
{
    struct stat info {};
    return ::stat(fileNameBytes(path).constData(), &info) == 0 && nowNs - timespecNs(info.st_ctim) < SettledNs;
}

// One "path: reason" line for every picture that cannot be read, in the order given;
// those caught just changed are read again after one pause for them all.
QStringList pictureProblems(const PictureStore& store, const QStringList& paths, const StartUpClock& clock)
{
    QStringList problems;
    QList<qsizetype> caughtChanging;
    for (const QString& path : paths) {
        problems << pictureProblem(store, path);
        if (!problems.last().isEmpty() && changedWithinASecond(path, clock.nowNs()))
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

StartUpClock realStartUpClock()
{
    return {realTimeNs, [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

QString startUpProblem(Game& game, const Platform& platform, const StartUpClock& clock)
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
    const QStringList problems = pictureProblems(game.store, paths, clock);
    if (!problems.isEmpty())
        return cannotStart(QStringLiteral("these pictures are missing or unreadable: ") + problems.join(QStringLiteral("; ")));
    try {
        game.form1.Form_Load();
    } catch (const PictureError& error) {
        return cannotStart(QStringLiteral("cannot read the picture %1: %2").arg(error.path, error.reason));
    }
    return {};
}
