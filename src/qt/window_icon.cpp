#include "window_icon.h"

#include "scene/window_elements.h"

#include <QPixmap>

QIcon gameIcon()
{
    const QImage art = builtIn(QStringLiteral("window_icon.xpm")).image;
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}
