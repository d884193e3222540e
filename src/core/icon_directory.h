#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// An icon may list this many images; the game's own icons hold one or two.
inline constexpr int MaxIconImages = 64;
// The largest image side an icon's directory can give.
inline constexpr int MaxIconSide = 256;
// The most bytes one image may take: a 256x256 image needs well under a third of it,
// and more would only be chunks and padding for the decoder to wade through.
inline constexpr qint64 MaxIconImageBytes = 1024 * 1024;

// One image an icon lists, its size proven by the image's own header.
struct IconEntry {
    QSize size;
    qsizetype listedAt = 0;  // where its directory entry lies in the file
    qint64 offset = 0;
    qint64 bytes = 0;  // as many as a decoder reads of it
};

// The images an icon file lists, read from its directory without decoding any. Throws
// PictureError unless the directory lists 1 to MaxIconImages images, each lying inside
// the file, each a PNG or a bitmap whose own header gives the size the directory does,
// no side above MaxIconSide and no more than MaxIconImageBytes for a decoder to read.
QList<IconEntry> readIconDirectory(const QString& path, const QByteArray& bytes);

// The picture an icon shows at 32x32: its 32x32 image, or else its largest one scaled
// pixel for pixel. Decodes that one image only.
QImage decodeIcon(const QString& path, const QByteArray& bytes);
