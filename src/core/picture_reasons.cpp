/*
 * Builds the wording of the reasons the picture checks put into a PictureError. The functions test
 * nothing themselves: the caller finds the fault and passes in the measured values and the limit,
 * which are set into the text as given. The path is not part of the text, since callers hand it to
 * PictureError separately.
 */
#include "picture_reasons.h"

#include "locale_text.h"

#include <cstring>

namespace PictureReason {

// Takes the error number as a value, so the caller must save errno before another call can change
// it. The QString returned is a copy, which matters because a later strerror call may reuse its
// buffer.
QString systemError(int error)
{
    return fromLocaleEncoding(std::strerror(error));
}

QString notARegularFile()
{
    return QStringLiteral("not a regular file");
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("larger than %1 bytes").arg(limit);
}

QString emptyFile()
{
    return QStringLiteral("empty file");
}

QString unknownFormat()
{
    return QStringLiteral("not a .bmp or .ico name");
}

QString truncated()
{
    return QStringLiteral("truncated: the file is shorter than its header says");
}

QString notABitmap()
{
    return QStringLiteral("not a BMP picture");
}

QString noPixels(qint64 width, qint64 height)
{
    // The width can be negative here, as a Windows header stores it signed; the height comes in as
    // an absolute value.
    return QStringLiteral("the header gives no pixels (%1x%2)").arg(width).arg(height);
}

QString bitmapTooLarge(qint64 width, qint64 height, int limit)
{
    return QStringLiteral("the header gives %1x%2 pixels, more than %3 on a side").arg(width).arg(height).arg(limit);
}

QString bitmapTooManyPixels(qint64 width, qint64 height, qint64 limit)
{
    // Reached when both sides pass their own limit: 2048x1024 is within 4096 a side, yet its
    // 2097152 pixels exceed 1048576.
    return QStringLiteral("the header gives %1x%2 pixels, more than %3 in all").arg(width).arg(height).arg(limit);
}

QString compressedTooLong(qint64 bytes, qint64 limit)
{
    return QStringLiteral("the compressed pixels take %1 bytes, more than %2").arg(bytes).arg(limit);
}

QString decodedSizeDiffers(int width, int height, int headerWidth, int headerHeight)
{
    // Each arg() fills the lowest-numbered marker left, so the order of the calls decides which
    // number lands where.
    return QStringLiteral("decoded at %1x%2, but the header says %3x%4").arg(width).arg(height).arg(headerWidth).arg(headerHeight);
}

QString notAnIcon()
{
    return QStringLiteral("not an ICO picture");
}

QString emptyIcon()
{
    return QStringLiteral("the icon holds no image");
}

QString tooManyIconImages(int count, int limit)
{
    return QStringLiteral("the icon lists %1 images, more than %2").arg(count).arg(limit);
}

QString iconImageTooLarge(int image, qint64 width, qint64 height, int limit)
{
    // Images are counted from 1: the caller passes the directory index plus one.
    return QStringLiteral("image %1 of the icon is %2x%3, more than %4 on a side").arg(image).arg(width).arg(height).arg(limit);
}

QString iconImageDisagrees(int image, qint64 width, qint64 height, int listedWidth, int listedHeight)
{
    return QStringLiteral("image %1 of the icon is %2x%3, but the icon lists it as %4x%5")
        .arg(image).arg(width).arg(height).arg(listedWidth).arg(listedHeight);
}

QString iconImageUnknown(int image)
{
    return QStringLiteral("image %1 of the icon is neither a PNG nor a bitmap").arg(image);
}

QString iconImageTooLong(int image, qint64 bytes, qint64 limit)
{
    return QStringLiteral("image %1 of the icon takes %2 bytes, more than %3").arg(image).arg(bytes).arg(limit);
}

} // namespace PictureReason
