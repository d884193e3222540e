#pragma once

#include <QString>

// Every reason a picture file is refused for, each the part of a PictureError after
// "path: ". Like the "cannot start" and "stopped" messages that carry them, they are
// English and not translated.
namespace PictureReason {

QString systemError(int error);
QString notARegularFile();
QString tooLarge(qint64 limit);
QString emptyFile();
QString unknownFormat();
QString truncated();

QString notABitmap();
QString noPixels(qint64 width, qint64 height);
QString bitmapTooLarge(qint64 width, qint64 height, int limit);
QString bitmapTooManyPixels(qint64 width, qint64 height, qint64 limit);
QString compressedTooLong(qint64 bytes, qint64 limit);
QString decodedSizeDiffers(int width, int height, int headerWidth, int headerHeight);

QString notAnIcon();
QString emptyIcon();
QString tooManyIconImages(int count, int limit);
QString iconImageTooLarge(int image, qint64 width, qint64 height, int limit);
QString iconImageDisagrees(int image, qint64 width, qint64 height, int listedWidth, int listedHeight);
QString iconImageUnknown(int image);
QString iconImageTooLong(int image, qint64 bytes, qint64 limit);

} // namespace PictureReason
