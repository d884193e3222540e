#pragma once

#include <QImage>
#include <QString>

// A decoded picture and the name it was loaded by (a file name or a built-in name).
struct Picture {
    QString name;
    QImage image;
};
