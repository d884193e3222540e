#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The largest bitmap side the game accepts; its own pictures are at most 64x32.
inline constexpr int MaxBitmapSide = 4096;

// The bytes one row of an uncompressed bitmap takes, padded to four bytes; exact for
// widths and depths below 2^31.
quint64 bitmapRowBytes(quint64 width, quint64 bitsPerPixel);

// The picture in a .bmp file's bytes, decoded only once its headers prove the size sane
// and the file holding every byte they describe. Throws PictureError naming the path.
QImage decodeBitmap(const QString& path, const QByteArray& bytes);
