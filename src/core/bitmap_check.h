#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The largest bitmap the game accepts; its own pictures are at most 64x32. The pixel
// limit keeps every decode within a few milliseconds: Qt turns a 24-bit bitmap into
// 32-bit pixels one at a time.
inline constexpr int MaxBitmapSide = 4096;
inline constexpr qint64 MaxBitmapPixels = 1024 * 1024;
// Qt reads run-length-encoded pixels a byte at a time, and runs can move by nothing: the
// work follows the bytes, not the pixels, so they are bounded too.
inline constexpr qint64 MaxCompressedBytes = 64 * 1024;

// The bytes one row of an uncompressed bitmap takes, padded to four bytes; exact for
// widths and depths below 2^31.
quint64 bitmapRowBytes(quint64 width, quint64 bitsPerPixel);

// The picture in a .bmp file's bytes, decoded only once its headers prove the size sane
// and the file holding every byte they describe. Throws PictureError naming the path.
QImage decodeBitmap(const QString& path, const QByteArray& bytes);
