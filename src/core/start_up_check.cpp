/*
 * Checks in order what the game needs to start and returns the message for the first step that
 * fails. Each step relies on the one before: the program folder leads to the picture folder, whose
 * name is put in front of the file names to be tried.
 */
#include "start_up_check.h"

#include "asset_dir.h"
#include "locale_text.h"
#include "picture_files.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Why the folder cannot be reached, or an empty text when it can. The name ends in '/',
// so anything but a folder fails with "Not a directory".
QString folderProblem(const QString& folder)
{
    struct stat info {};
    return ::stat(fileNameBytes(folder).constData(), &info) == 0 ? QString() : fromLocaleEncoding(std::strerror(errno));
}

} // namespace

QString startUpProblem(Game& game, const Platform& platform)
{
    const QString cannotStart = QStringLiteral("Pilemo cannot start: ");
    const QString programFolder = platform.programFolder();
    if (programFolder.isEmpty())
        return cannotStart + QStringLiteral("cannot find the folder that holds its program file");
    const QString pictureFolder = assetDirFor(programFolder);
    if (const QString problem = folderProblem(pictureFolder); !problem.isEmpty())
        return cannotStart + QStringLiteral("cannot find its picture folder %1: %2").arg(pictureFolder, problem);
    QStringList paths;
    for (const QString& file : pictureFiles())
        paths << pictureFolder + file;
    // Failures are collected rather than stopping at the first, so one message names every bad
    // file.
    const QStringList problems = game.store.problems(paths);
    if (!problems.isEmpty())
        return cannotStart + QStringLiteral("these pictures are missing or unreadable: ") + problems.join(QStringLiteral("; "));
    try {
        // Pictures are loaded again here and a file can change after the check above, so a failure
        // must still become a message.
        game.form1.Form_Load();
    } catch (const PictureError& error) {
        return cannotStart + QStringLiteral("cannot read the picture %1: %2").arg(error.path, error.reason);
    }
    return {};
}
