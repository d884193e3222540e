// Writes the fuzzers' seed corpus for one format: the game's built pictures of that
// format and the crafted broken and boundary files.
//
//     pilemo_fuzz_seeds bmp|ico PICTURE_FOLDER OUTPUT_FOLDER

#include "crafted_pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

QList<QByteArray> craftedBitmaps()
{
    const QByteArray whole = bitmapFile();
    // The cuts leave the file without part of its pixels, without its last byte, and with its 14 +
    // 40 bytes of headers alone. The claimed 4097 is one past the store's limit of 4096 a side.
    return {whole, whole.left(1563), whole.chopped(1), whole.left(54), bitmapClaiming(100000, 100000),
            bitmapClaiming(0, 0), bitmapClaiming(32, -32), bitmapClaiming(4097, 32), overflowingBitmapHeader(),
            monochromeBitmap(QSize(33, 3)), rleBitmap(QSize(40, 5)),
            encodedPicture(filledImage(QSize(5, 3), qRgb(1, 2, 3)).convertToFormat(QImage::Format_Indexed8), "BMP")};
}

QList<QByteArray> craftedIcons()
{
    const IconImage grey{32, qRgb(9, 9, 9), qRgb(200, 9, 9)};
    const QByteArray png16 = encodedPicture(filledImage(QSize(16, 16), qRgb(255, 200, 0)), "PNG");
    QByteArray lying = iconFile({grey});
    // Byte 6, right after the 6-byte icon header, is the first entry's width: the image is 32 wide
    // and the directory now says 16.
    lying[6] = 16;
    // 65 images are one more than the store accepts, and {16, {}} lists an image with no bytes at
    // all.
    return {iconFile({grey}), iconFile({{16, 1, 2}, {48, 3, 4}}), iconFile(QList<IconImage>(65, {1, 5, 6})), lying,
            iconOfPngs({{16, png16}}), iconOfPngs({{32, png16}}), iconOfPngs({{16, png16}, {16, {}}}),
            iconPointingAtOneHugePng(1), iconPointingAtOneHugePng(100), iconFile({grey}).chopped(200)};
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, and an older file of that name is replaced.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != u"bmp" && args[1] != u"ico")) {
        std::fputs("usage: pilemo_fuzz_seeds bmp|ico PICTURE_FOLDER OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString format = args[1];
    const QDir pictures(args[2]);
    const QDir output(args[3]);
    if (!QDir().mkpath(output.path()))
        return 1;
    int written = 0;
    for (const QString& name : pictures.entryList({QStringLiteral("*.") + format}, QDir::Files))
        written += QFile::copy(pictures.filePath(name), output.filePath(QStringLiteral("built-") + name)) ? 1 : 0;
    const QList<QByteArray> crafted = format == u"bmp" ? craftedBitmaps() : craftedIcons();
    for (int i = 0; i < crafted.size(); ++i)
        written += write(output.filePath(QStringLiteral("crafted-%1.%2").arg(i).arg(format)), crafted[i]) ? 1 : 0;
    std::printf("%d seeds in %s\n", written, qPrintable(output.path()));
    // More seeds than crafted ones proves that at least one built picture was copied. For bmp
    // there are 12 crafted files, so 12 written is a failure and 13 a success.
    return written > int(crafted.size()) ? 0 : 1;
}
