#include "full_expose.h"

#include <QCoreApplication>
#include <QWidget>

void fullExpose(QWidget& window)
{
    // The offscreen platform sends no expose of a shown window: each widget repaints.
    for (QWidget* widget : window.findChildren<QWidget*>())
        widget->update();
    window.update();
    QCoreApplication::processEvents();
}
