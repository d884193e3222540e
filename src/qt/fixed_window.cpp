/*
 * Gives a window a new set of flags, keeping its type bits, and pins its size.
 */
#include "fixed_window.h"

#include <QWidget>

void makeFixedWindow(QWidget* window, QSize size)
{
    window->setWindowFlags(window->windowType() | Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(size);
}
