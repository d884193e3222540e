#include "qt_platform.h"

#include "core/asset_dir.h"
#include "desktop_bell.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

QtPlatform::QtPlatform() = default;

QtPlatform::~QtPlatform() = default;

QString QtPlatform::programFolder() const
{
    const std::unique_ptr<char, decltype(&std::free)> program(::realpath("/proc/self/exe", nullptr), &std::free);
    if (!program)
        return {};
    const QByteArray path(program.get());
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    // A program directly under the root keeps the slash: "/game" gives "/", not an empty name.
    return fileNameText(path.left(slash == 0 ? 1 : slash));
}

void quitTheGame()
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void QtPlatform::quit()
{
    quitTheGame();
}

void QtPlatform::beep()
{
    // On X11 the X bell becomes the desktop's sound; Qt's Wayland platform rings nothing.
    if (!onWayland()) {
        QApplication::beep();
        return;
    }
    if (!desktopBell_)
        //: the bell's sound as a desktop describes it, heard when the falling target hits the pet in play time
        desktopBell_ = std::make_unique<DesktopBell>(QCoreApplication::translate("DesktopBell", "Мишень попала в питомца"));
    desktopBell_->ring();
}
