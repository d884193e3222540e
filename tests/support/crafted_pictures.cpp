/*
 * Makes picture files as byte arrays in two ways. Plain ones come from Qt's own writers through
 * encodedPicture, and some are then patched at fixed header offsets. The run-length bitmap and the
 * icons are written field by field in little-endian order, so sizes and offsets must be worked out
 * before the data they describe is appended.
 */
#include "crafted_pictures.h"

#include <QBuffer>
#include <QDataStream>
#include <QtEndian>

#include <algorithm>

QByteArray encodedPicture(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filledImage(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QByteArray bitmapFile()
{
    return encodedPicture(filledImage(QSize(32, 32), qRgb(0, 128, 128)), "BMP");
}

QByteArray bitmapClaiming(qint32 width, qint32 height)
{
    QByteArray bytes = bitmapFile();
    // Width follows the 14-byte file header and a 4-byte size field, hence 18, with height 4 bytes
    // later. The pixels stay those of a 32x32 picture.
    qToLittleEndian(width, bytes.data() + 18);
    qToLittleEndian(height, bytes.data() + 22);
    return bytes;
}

QByteArray overflowingBitmapHeader()
{
    QByteArray bytes = bitmapClaiming(0x7fffffff, 0x7fffffff).left(54);
    // The bit depth sits 14 bytes into the second header: 14 + 14 = 28.
    qToLittleEndian(quint16(32), bytes.data() + 28);
    return bytes;
}

QByteArray monochromeBitmap(QSize size)
{
    QImage image(size, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 128, 128), qRgb(255, 255, 0)});
    // In a 1-bit image this fills with colour index 1, the yellow entry.
    image.fill(1);
    return encodedPicture(image, "BMP");
}

QByteArray rleBitmap(QSize size, qsizetype pixelBytes)
{
    QByteArray pixels;
    const auto code = [&pixels](int first, int second) { pixels.append(char(first)).append(char(second)); };
    // Two bytes per run of up to 255 pixels, plus two to end the row: a 300-pixel row takes 2 * 2
    // + 2 = 6.
    const qsizetype rowBytes = 2 * ((size.width() + 254) / 255) + 2;
    // Counts the rows and the end mark still to come, so the padding stops before the total passes
    // pixelBytes; with the default 0 none is added.
    while (pixels.size() + 4 + rowBytes * size.height() + 2 <= pixelBytes) {
        code(0, 2);  // a move by no columns and no rows
        code(0, 0);
    }
    for (int y = 0; y < size.height(); ++y) {
        // A run's length is one byte, so a 300-pixel row becomes runs of 255 and 45.
        for (int x = 0; x < size.width(); x += 255)
            code(std::min(255, size.width() - x), y % 256);
        code(0, 0);  // the end of a row
    }
    code(0, 1);  // the end of the picture
    // The pixels start after both headers and a 256-entry palette: 14 + 40 + 1024 = 1078.
    constexpr quint32 PixelsAt = 14 + 40 + 256 * 4;
    constexpr quint32 Rle8 = 1;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8('B') << quint8('M') << quint32(PixelsAt + pixels.size()) << quint32(0) << PixelsAt
        << quint32(40) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(8) << Rle8
        << quint32(pixels.size()) << qint32(0) << qint32(0) << quint32(256) << quint32(0);
    for (int i = 0; i < 256; ++i)
        out << quint8(i) << quint8(255 - i) << quint8(i / 2) << quint8(0);
    return bytes + pixels;
}

QByteArray iconFile(const QList<IconImage>& images)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The AND mask's rows are padded to four bytes, like every bitmap row.
    const auto maskRowBytes = [](int side) { return (side + 31) / 32 * 4; };
    // Header, colour pixels, then mask: side 16 gives 40 + 1024 + 64 = 1128 bytes.
    const auto imageBytes = [&](int side) { return 40 + side * side * 4 + side * maskRowBytes(side); };
    out << quint16(0) << quint16(1) << quint16(images.size());
    // Data begins after the 6-byte header and 16 bytes per entry, so at 38 for two images.
    quint32 offset = 6 + 16 * images.size();
    for (auto [side, left, right] : images) {
        // A side of 256 wraps to 0 in the byte, which is how an icon entry says 256.
        out << quint8(side) << quint8(side) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(imageBytes(side)) << offset;
        offset += imageBytes(side);
    }
    for (auto [side, left, right] : images) {
        // The height is doubled because the icon format counts the mask's rows along with the
        // colour rows.
        out << quint32(40) << qint32(side) << qint32(2 * side) << quint16(1) << quint16(32) << quint32(0)
            << quint32(side * side * 4) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb colour = x < side / 2 ? left : right;
                out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(255);
            }
        }
        for (int i = 0; i < side * maskRowBytes(side); ++i)
            out << quint8(0);  // every pixel shown
    }
    return bytes;
}

QByteArray iconOfPngs(const QList<ListedPng>& images)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    const quint32 first = 6 + 16 * images.size();
    QByteArray pngs;
    for (const auto& [side, png] : images) {
        // An entry without a PNG repeats the first one's size and offset, so the first entry must
        // have one.
        const bool shared = png.isEmpty();
        out << quint8(side) << quint8(side) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(shared ? images.first().png.size() : png.size()) << (shared ? first : first + quint32(pngs.size()));
        pngs += png;
    }
    return bytes + pngs;
}

QByteArray pngWithPrivateChunk(const QByteArray& png, qsizetype length)
{
    constexpr qsizetype IendChunk = 12;
    QByteArray chunk(4, '\0');
    // PNG lengths are big-endian and count only the data, not the type or the checksum; four zero
    // bytes stand in the checksum's place here.
    qToBigEndian(quint32(length), chunk.data());
    chunk += "prIv" + QByteArray(length, 'x') + QByteArray(4, '\0');
    return png.left(png.size() - IendChunk) + chunk + png.right(IendChunk);
}

QByteArray iconPointingAtOneHugePng(int entries)
{
    // Encoded once and kept for later calls, since compressing 4096x4096 pixels is slow.
    static const QByteArray huge = [] {
        QImage image(4096, 4096, QImage::Format_Indexed8);
        image.setColorTable({qRgb(255, 200, 0)});
        image.fill(0);
        return encodedPicture(image, "PNG");
    }();
    QList<ListedPng> images{{0, huge}};
    for (int i = 1; i < entries; ++i)
        images << ListedPng{0, {}};
    return iconOfPngs(images);
}
