#include "qt_platform.h"

#include <QApplication>

QString QtPlatform::programFolder() const
{
    return QCoreApplication::applicationDirPath();
}

void QtPlatform::quit()
{
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void QtPlatform::beep()
{
    QApplication::beep();
}
