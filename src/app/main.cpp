#include "command_line.h"
#include "display_scale.h"
#include "display_watch.h"
#include "fatal_messages.h"
#include "font_reader.h"
#include "resource_limits.h"
#include "screen_check.h"
#include "thread_pool.h"
#include "core/start_up_check.h"
#include "qt/fatal_error.h"
#include "qt/main_window.h"
#include "qt/qt_driver.h"
#include "qt/qt_platform.h"
#include "qt/session_bus.h"
#include "qt/translation.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <unistd.h>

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
    // The user's locale from the start, so every line the game prints is in its encoding;
    // Qt would set it only with the application.
    std::setlocale(LC_ALL, "");
    endFatalErrorsCleanly();
    if (const std::optional<int> status = commandLineEnds(argc, argv))
        return *status;
    if (const QString problem = resourceLimitProblem(); !problem.isEmpty()) {
        printErrorLine(problem);
        return 1;
    }
    if (const QString problem = displayScaleProblem(); !problem.isEmpty()) {
        printErrorLine(problem);
        return 1;
    }
    // A step repaints a few hundred pixels: sent over the X connection they cost less than
    // a shared-memory image. Qt asks for no completion event: before it paints over an
    // area it last sent through shared memory, its backing store waits on a GetInputFocus
    // round trip to the server.
    qputenv("QT_XCB_NO_MITSHM", "1");
    keepFromStartingASessionBus();
    // After the game's own changes to the environment, which the font library reads.
    FontReader fonts;
    DisplayWatch watch(std::chrono::seconds(10));
    QApplication app(argc, argv);
    watch.answered();
    const FontListing listing(fonts);
    if (const QString problem = screenProblem(); !problem.isEmpty()) {
        printErrorLine(problem);
        return 1;
    }
    if (!prepareThreadPool()) {
        printErrorLine(QStringLiteral("Pilemo cannot start: the system would not start the threads it draws with."));
        // A thread that never started would hold the pool's end, and with it the program's.
        ::_exit(1);
    }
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
