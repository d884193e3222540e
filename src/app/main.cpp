#include "command_line.h"
#include "core/start_up_check.h"
#include "qt/fatal_error.h"
#include "qt/main_window.h"
#include "qt/qt_driver.h"
#include "qt/qt_platform.h"
#include "qt/session_bus.h"
#include "qt/translation.h"

#include <QApplication>
#include <QFontDatabase>
#include <QThreadPool>
#include <QTimer>

namespace {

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
    if (const std::optional<int> status = commandLineEnds(argc, argv))
        return *status;
    // A step repaints a few hundred pixels: sent over the X connection they cost less than
    // a shared-memory image. Qt asks for no completion event: before it paints over an
    // area it last sent through shared memory, its backing store waits on a GetInputFocus
    // round trip to the server.
    qputenv("QT_XCB_NO_MITSHM", "1");
    keepFromStartingASessionBus();
    QApplication app(argc, argv);
    // The desktop's fonts are read while the pictures are checked and the window maps,
    // rather than when the first caption is drawn; the pool waits for them before the
    // application ends, on every way out.
    QThreadPool fontReader;
    fontReader.start([] { QFontDatabase::families(); });
    // One name for the window class (also when started through a link) and one desktop id.
    QApplication::setApplicationName(QStringLiteral("Pilemo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pilemo.pilemo"));
    const auto translation = installTranslation(QLocale::system());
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
