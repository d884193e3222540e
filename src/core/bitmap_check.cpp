#include "bitmap_check.h"

#include "byte_fields.h"
#include "picture_error.h"
#include "picture_reasons.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// What a bitmap's headers say about the file (an OS/2 12-byte header or a Windows one).
// Every field is as stored, widened, so no arithmetic on it can overflow before the
// sides are bounded.
struct BitmapHeader {
    qint64 fileSize = 0;
    qint64 pixelsAt = 0;
    qint64 width = 0;
    qint64 height = 0;  // rows, whichever way they are stored
    int bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 imageSize = 0;
};

BitmapHeader readBitmapHeader(const QString& path, const QByteArray& bytes)
{
    constexpr qsizetype FileHeader = 14;
    if (bytes.size() < FileHeader + 12 || !bytes.startsWith("BM"))
        throw PictureError(path, PictureReason::notABitmap());
    BitmapHeader header;
    header.fileSize = littleEndian32(bytes, 2);
    header.pixelsAt = littleEndian32(bytes, 10);
    if (littleEndian32(bytes, FileHeader) == 12) {
        header.width = littleEndian16(bytes, 18);
        header.height = littleEndian16(bytes, 20);
        header.bitsPerPixel = littleEndian16(bytes, 24);
        return header;
    }
    if (bytes.size() < FileHeader + 40)
        throw PictureError(path, PictureReason::truncated());
    header.width = qint32(littleEndian32(bytes, 18));
    header.height = qAbs(qint64(qint32(littleEndian32(bytes, 22))));  // negative: stored top-down
    header.bitsPerPixel = littleEndian16(bytes, 28);
    header.compression = littleEndian32(bytes, 30);
    header.imageSize = littleEndian32(bytes, 34);
    return header;
}

// What the checks prove of a bitmap: its pixel size, and how many of the file's bytes
// hold its headers and pixels.
struct CheckedBitmap {
    QSize size;
    qsizetype usedBytes = 0;
};

// Checks that the bitmap is within the limits and that the file holds every byte the
// header says it has. Qt would otherwise show a short file with rows it never read.
CheckedBitmap checkedBitmapHeader(const QString& path, const QByteArray& bytes)
{
    const BitmapHeader header = readBitmapHeader(path, bytes);
    if (header.width <= 0 || header.height == 0)
        throw PictureError(path, PictureReason::noPixels(header.width, header.height));
    if (header.width > MaxBitmapSide || header.height > MaxBitmapSide)
        throw PictureError(path, PictureReason::bitmapTooLarge(header.width, header.height, MaxBitmapSide));
    if (header.width * header.height > MaxBitmapPixels)
        throw PictureError(path, PictureReason::bitmapTooManyPixels(header.width, header.height, MaxBitmapPixels));
    constexpr quint32 Uncompressed = 0;
    constexpr quint32 BitFields = 3;
    const bool uncompressed = header.compression == Uncompressed || header.compression == BitFields;
    if (!uncompressed && header.imageSize > MaxCompressedBytes)
        throw PictureError(path, PictureReason::compressedTooLong(header.imageSize, MaxCompressedBytes));
    // Below 2^12 rows of below 2^32 bytes, with an offset below 2^32: far inside 64 bits.
    const quint64 pixelBytes = uncompressed ? bitmapRowBytes(quint64(header.width), quint64(header.bitsPerPixel))
                                                  * quint64(header.height)
                                            : quint64(header.imageSize);
    const auto size = quint64(bytes.size());
    if (quint64(header.fileSize) > size || quint64(header.pixelsAt) + pixelBytes > size)
        throw PictureError(path, PictureReason::truncated());
    return {QSize(int(header.width), int(header.height)), qsizetype(quint64(header.pixelsAt) + pixelBytes)};
}

} // namespace

quint64 bitmapRowBytes(quint64 width, quint64 bitsPerPixel)
{
    return (width * bitsPerPixel + 31) / 32 * 4;
}

QImage decodeBitmap(const QString& path, const QByteArray& bytes)
{
    const CheckedBitmap bitmap = checkedBitmapHeader(path, bytes);
    QBuffer buffer;
    // Only the bytes the header accounts for: whatever follows is never decoded.
    buffer.setData(QByteArray::fromRawData(bytes.constData(), bitmap.usedBytes));
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(path, reader.errorString());
    if (image.size() != bitmap.size)
        throw PictureError(path, PictureReason::decodedSizeDiffers(image.width(), image.height(), bitmap.size.width(),
                                                                   bitmap.size.height()));
    return image;
}
