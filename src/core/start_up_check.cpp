#include "start_up_check.h"

#include "asset_dir.h"
#include "picture_files.h"

QString startUpProblem(Game& game, const Platform& platform)
{
    const QString cannotStart = QStringLiteral("Pilemo cannot start: ");
    const QString programFolder = platform.programFolder();
    if (programFolder.isEmpty())
        return cannotStart + QStringLiteral("cannot find the folder that holds its program file");
    QStringList paths;
    for (const QString& file : pictureFiles())
        paths << assetDirFor(programFolder) + file;
    const QStringList problems = game.store.problems(paths);
    if (!problems.isEmpty())
        return cannotStart + QStringLiteral("these pictures are missing or unreadable: ") + problems.join(QStringLiteral("; "));
    try {
        game.form1.Form_Load();
    } catch (const PictureError& error) {
        return cannotStart + QStringLiteral("cannot read the picture %1: %2").arg(error.path, error.reason);
    }
    return {};
}
