#include "qt_platform.h"

#include "core/asset_dir.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

QString QtPlatform::programFolder() const
{
    const std::unique_ptr<char, decltype(&std::free)> program(::realpath("/proc/self/exe", nullptr), &std::free);
    if (!program)
        return {};
    const QByteArray path(program.get());
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    return fileNameText(path.left(slash == 0 ? 1 : slash));
}

void quitTheGame()
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void QtPlatform::quit()
{
    quitTheGame();
}

void QtPlatform::beep()
{
    QApplication::beep();
}
