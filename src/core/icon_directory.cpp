#include "icon_directory.h"

#include "bitmap_check.h"
#include "byte_fields.h"
#include "picture_error.h"
#include "picture_reasons.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>
#include <QSize>

#include <cstring>

namespace {

constexpr qsizetype DirectoryHeader = 6;
constexpr qsizetype DirectoryEntry = 16;

// One image an icon lists, its size proven by the image's own header.
struct IconEntry {
    QSize size;
    qsizetype listedAt = 0;  // where its directory entry lies in the file
    qint64 offset = 0;
    qint64 bytes = 0;  // as many as a decoder reads of it
};

// An image's own header, before anything is decoded.
struct ImageHeader {
    qint64 width = 0;
    qint64 height = 0;
    quint64 leastBytes = 0;  // what the image needs to hold every pixel it describes
    qint64 usedBytes = 0;    // what a decoder reads of it; the rest is never handed on
};

bool hasChunkType(const QByteArray& png, qsizetype at, const char* type)
{
    return std::memcmp(png.constData() + at + 4, type, 4) == 0;
}

// Where a PNG's IEND chunk ends, or its whole length when no IEND lies within it.
qint64 pngEnd(const QByteArray& png)
{
    constexpr qint64 ChunkFrame = 12;  // length, type, CRC
    qint64 at = 8;
    while (at + ChunkFrame <= png.size()) {
        const qint64 end = at + ChunkFrame + qint64(bigEndian32(png, at));
        if (end > png.size())
            break;
        if (hasChunkType(png, at, "IEND"))
            return end;
        at = end;
    }
    return png.size();
}

// A PNG's size, from the IHDR chunk that must come first.
bool readPngHeader(const QByteArray& image, ImageHeader& header)
{
    constexpr qsizetype IhdrEnd = 8 + 8 + 13;
    if (!image.startsWith("\x89PNG\r\n\x1a\n") || image.size() < IhdrEnd || !hasChunkType(image, 8, "IHDR"))
        return false;
    header.width = bigEndian32(image, 16);
    header.height = bigEndian32(image, 20);
    header.leastBytes = IhdrEnd;
    header.usedBytes = pngEnd(image);
    return true;
}

// A bitmap's size, from its info header: its height counts the colour rows and then the
// mask's rows. An uncompressed one needs its palette, its colours and its mask.
bool readBitmapInfo(const QByteArray& image, ImageHeader& header)
{
    constexpr quint32 InfoHeader = 40;
    if (image.size() < qsizetype(InfoHeader) || littleEndian32(image, 0) < InfoHeader)
        return false;
    header.width = qint32(littleEndian32(image, 4));
    header.height = qint32(littleEndian32(image, 8)) / 2;
    header.leastBytes = littleEndian32(image, 0);
    header.usedBytes = image.size();
    constexpr quint32 Uncompressed = 0;
    if (header.width <= 0 || header.height <= 0 || header.width > MaxIconSide || header.height > MaxIconSide
        || littleEndian32(image, 16) != Uncompressed)
        return true;
    const quint64 bitsPerPixel = littleEndian16(image, 14);
    const quint64 listedColours = littleEndian32(image, 32);
    const quint64 colours = bitsPerPixel > 8 ? 0 : listedColours != 0 ? listedColours : quint64(1) << bitsPerPixel;
    header.leastBytes += colours * 4 + (bitmapRowBytes(quint64(header.width), bitsPerPixel)
                                        + bitmapRowBytes(quint64(header.width), 1)) * quint64(header.height);
    header.usedBytes = qint64(qMin(header.leastBytes, quint64(image.size())));
    return true;
}

// The directory's own size for an image: a byte a side, where 0 stands for 256.
int listedSide(const QByteArray& bytes, qsizetype at)
{
    const int side = quint8(bytes[at]);
    return side == 0 ? MaxIconSide : side;
}

// The image's own header, checked against the size the directory lists for it.
ImageHeader checkedHeader(const QString& path, const QByteArray& image, QSize listed, int number)
{
    ImageHeader header;
    if (!readPngHeader(image, header) && !readBitmapInfo(image, header))
        throw PictureError(path, PictureReason::iconImageUnknown(number));
    if (header.width > MaxIconSide || header.height > MaxIconSide)
        throw PictureError(path, PictureReason::iconImageTooLarge(number, header.width, header.height, MaxIconSide));
    if (header.width != listed.width() || header.height != listed.height())
        throw PictureError(path, PictureReason::iconImageDisagrees(number, header.width, header.height, listed.width(),
                                                                   listed.height()));
    if (header.leastBytes > quint64(image.size()))
        throw PictureError(path, PictureReason::truncated());
    if (header.usedBytes > MaxIconImageBytes)
        throw PictureError(path, PictureReason::iconImageTooLong(number, header.usedBytes, MaxIconImageBytes));
    return header;
}

IconEntry readEntry(const QString& path, const QByteArray& bytes, int index)
{
    const qsizetype at = DirectoryHeader + index * DirectoryEntry;
    const qint64 listedBytes = littleEndian32(bytes, at + 8);
    const qint64 offset = littleEndian32(bytes, at + 12);
    if (offset + listedBytes > bytes.size())
        throw PictureError(path, PictureReason::truncated());
    const QSize listed(listedSide(bytes, at), listedSide(bytes, at + 1));
    // The image's bytes in place: every entry may point at the same 16 MB.
    const QByteArray image = QByteArray::fromRawData(bytes.constData() + offset, qsizetype(listedBytes));
    const ImageHeader header = checkedHeader(path, image, listed, index + 1);
    return {listed, at, offset, header.usedBytes};
}

// The one image shown: the first 32x32 one, or else the first of the largest.
const IconEntry& chosen(const QList<IconEntry>& entries)
{
    const IconEntry* best = &entries.first();
    for (const IconEntry& entry : entries) {
        if (entry.size == QSize(32, 32))
            return entry;
        if (qint64(entry.size.width()) * entry.size.height() > qint64(best->size.width()) * best->size.height())
            best = &entry;
    }
    return *best;
}

// An icon file holding only the one image, listed as the file listed it, so the reader
// can neither decode another image nor read past this one's own bytes.
QByteArray iconOf(const QByteArray& bytes, const IconEntry& entry)
{
    QByteArray icon = bytes.left(DirectoryHeader);
    qToLittleEndian(quint16(1), icon.data() + 4);
    icon.append(bytes.mid(entry.listedAt, DirectoryEntry));
    qToLittleEndian(quint32(entry.bytes), icon.data() + DirectoryHeader + 8);
    qToLittleEndian(quint32(DirectoryHeader + DirectoryEntry), icon.data() + DirectoryHeader + 12);
    icon.append(bytes.constData() + entry.offset, entry.bytes);
    return icon;
}

// The images an icon file lists, read from its directory without decoding any. Throws
// PictureError unless the directory lists 1 to MaxIconImages images, each lying inside
// the file, each a PNG or a bitmap whose own header gives the size the directory does,
// no side above MaxIconSide and no more than MaxIconImageBytes for a decoder to read.
QList<IconEntry> readIconDirectory(const QString& path, const QByteArray& bytes)
{
    if (bytes.size() < DirectoryHeader || littleEndian16(bytes, 0) != 0 || littleEndian16(bytes, 2) != 1)
        throw PictureError(path, PictureReason::notAnIcon());
    const int count = littleEndian16(bytes, 4);
    if (count == 0)
        throw PictureError(path, PictureReason::emptyIcon());
    if (count > MaxIconImages)
        throw PictureError(path, PictureReason::tooManyIconImages(count, MaxIconImages));
    if (DirectoryHeader + count * DirectoryEntry > bytes.size())
        throw PictureError(path, PictureReason::truncated());
    QList<IconEntry> entries;
    for (int i = 0; i < count; ++i)
        entries << readEntry(path, bytes, i);
    return entries;
}

} // namespace

// Icons are shown at 32x32, scaled with nearest-neighbour so the pixel art stays crisp.
QImage decodeIcon(const QString& path, const QByteArray& bytes)
{
    const QList<IconEntry> entries = readIconDirectory(path, bytes);
    const IconEntry& entry = chosen(entries);
    QBuffer buffer;
    buffer.setData(iconOf(bytes, entry));
    QImageReader reader(&buffer, "ico");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull())
        throw PictureError(path, reader.errorString());
    if (image.size() != entry.size)
        throw PictureError(path, PictureReason::decodedSizeDiffers(image.width(), image.height(), entry.size.width(),
                                                                   entry.size.height()));
    const QSize shown(32, 32);
    return image.size() == shown ? image : image.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
