#include "command_line.h"
#include "display_scale.h"
#include "display_target.h"
#include "display_watch.h"
#include "fatal_messages.h"
#include "font_reader.h"
#include "resource_limits.h"
#include "screen_check.h"
#include "thread_pool.h"
#include "core/ending_lines.h"
#include "activities/start_up_check.h"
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

// Writes the refusal, if there is one.
bool refuses(const QString& problem)
{
    if (problem.isEmpty())
        return false;
    printErrorLine(problem);
    return true;
}

void endOnPictureFailure(const QString& path, const QString& reason)
{
    // Reported once the failed handler has returned to the event loop.
    QTimer::singleShot(0, [path, reason] {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        reportFatalError(stopped(QStringLiteral("cannot show the picture %1: %2").arg(path, reason)));
        QCoreApplication::exit(1);
    });
}

} // namespace

// The start-up, step by step in this order; each step says why it comes where it does.
int main(int argc, char* argv[])
{
    // The user's locale first, so every line the game prints is in its encoding (Qt would set it only with the application).
    std::setlocale(LC_ALL, "");
    // Before anything can fail: every fatal error from here on ends on one line with status 1.
    endFatalErrorsCleanly();
    // Read once, for the command line's check and the display's watch alike.
    const DisplayTarget target = displayTarget(argc, argv);
    // Help, the version and a missing display end before any window system is touched.
    if (const std::optional<int> status = commandLineEnds(argc, argv, target))
        return *status;
    // Before any thread is made, since threads take their stacks from the limits.
    if (refuses(resourceLimitProblem()))
        return 1;
    // Before Qt reads the scale switches.
    if (refuses(displayScaleProblem()))
        return 1;
    // Before Qt reads it: a step's few hundred pixels cost less over the X connection than through shared memory.
    qputenv("QT_XCB_NO_MITSHM", "1");
    // Before Qt's Wayland windows read it: after each frame it asks of the compositor, Qt
    // wakes a tenth of a second later to see whether the frame came, one wake more in every
    // walking step; once a second still finds a window the compositor stopped drawing.
    qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "1000");
    // Before Qt could start a session bus of its own.
    keepFromStartingASessionBus();
    // After the game's own changes to the environment, which the font library reads, and before Qt opens the display.
    FontReader fonts;
    // Around the display's opening only, which a silent server could hold for ever.
    DisplayWatch watch(target.display, std::chrono::seconds(10));
    QApplication app(argc, argv);
    watch.answered();
    // Once the application is made, the reader lists the fonts through Qt.
    const FontListing listing(fonts);
    // Needs the screen Qt opened, and comes before any window.
    if (refuses(screenProblem()))
        return 1;
    // Before any picture is scaled, which waits on the pool's threads.
    if (!prepareThreadPool()) {
        printErrorLine(cannotStart(QStringLiteral("the system would not start the threads it draws with.")));
        // A thread that never started would hold the pool's end, and with it the program's.
        ::_exit(1);
    }
    // Before any window: one name for the window class (also when started through a link) and one desktop id.
    QApplication::setApplicationName(QStringLiteral("Pilemo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.pilemo.pilemo"));
    // Before any text is made.
    const auto translation = installTranslation(QLocale::system());
    // The game's pictures are checked before its window can show any of them.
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
