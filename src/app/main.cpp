#include "core/asset_dir.h"
#include "core/game.h"
#include "core/picture_files.h"
#include "qt/fatal_error.h"
#include "qt/main_window.h"
#include "qt/qt_driver.h"
#include "qt/qt_platform.h"

#include <QApplication>
#include <QTimer>

namespace {

// Start-up in one step, before any window is built: the program folder, every picture
// file the game will read, then Form_Load. Gives the message that stops start-up, or none.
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

void endOnPictureFailure(const QString& path, const QString& reason)
{
    // Reported once the failed handler has returned to the event loop.
    QTimer::singleShot(0, [path, reason] {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        reportFatalError(QStringLiteral("Pilemo stopped: cannot show the picture %1: %2").arg(path, reason));
        QCoreApplication::exit(1);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QtPlatform platform;
    Game game(platform);
    if (const QString problem = startUpProblem(game, platform); !problem.isEmpty()) {
        reportFatalError(problem);
        return 1;
    }
    QtDriver driver(game.scheduler);
    QObject::connect(&driver, &QtDriver::failed, &endOnPictureFailure);
    MainWindow window(game, driver);
    window.show();
    // The game's clocks start with the window, so a player sees the egg from its first moment.
    driver.start();
    return app.exec();
}
