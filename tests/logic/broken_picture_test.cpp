// Every way a picture file can be broken on disk ends in a PictureError that names the
// file and says why, without blocking, and never in a picture made of stray memory.

#include "core/asset_dir.h"
#include "core/picture_store.h"
#include "picture_folder.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 32x32 24-bit bitmap, 3126 bytes: 54 of headers, then 32 rows of 96 bytes.
QByteArray bitmap()
{
    return encoded(filled(QSize(32, 32), qRgb(0, 128, 128)), "BMP");
}

// The bitmap with its header's width and height replaced.
QByteArray bitmapClaiming(qint32 width, qint32 height)
{
    QByteArray bytes = bitmap();
    qToLittleEndian(width, bytes.data() + 18);
    qToLittleEndian(height, bytes.data() + 22);
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One breakage: what the fixture writer leaves at the path, and a word of the reason.
struct Breakage {
    const char* name;
    const char* file;
    void (*write)(const QString& path);
    const char* reason;
};

void remove(const QString& path) { QFile::remove(path); }
void empty(const QString& path) { writeBytes(path, {}); }
void truncatedBitmap(const QString& path) { writeBytes(path, bitmap().left(1563)); }
void bitmapOneByteShort(const QString& path) { writeBytes(path, bitmap().chopped(1)); }
void headersOnly(const QString& path) { writeBytes(path, bitmap().left(54)); }
void garbage(const QString& path) { writeBytes(path, "this is not a picture at all, only words"); }
void pngAsBitmap(const QString& path) { writeBytes(path, encoded(filled(QSize(32, 32), qRgb(0, 128, 128)), "PNG")); }
void iconAsBitmap(const QString& path) { writeBytes(path, encoded(filled(QSize(32, 32), qRgb(0, 128, 128)), "ICO")); }
void pngAsIcon(const QString& path) { writeBytes(path, encoded(filled(QSize(32, 32), qRgb(0, 128, 128)), "PNG")); }
void bitmapAsIcon(const QString& path) { writeBytes(path, bitmap()); }
void truncatedIcon(const QString& path) { writeBytes(path, encoded(filled(QSize(32, 32), qRgb(9, 9, 9)), "ICO").chopped(200)); }
void hugeHeader(const QString& path) { writeBytes(path, bitmapClaiming(100000, 100000)); }
void zeroHeader(const QString& path) { writeBytes(path, bitmapClaiming(0, 0)); }
void directory(const QString& path) { QFile::remove(path); ASSERT_TRUE(QDir().mkdir(path)); }
void danglingLink(const QString& path) { QFile::remove(path); ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path)); }
void linkLoop(const QString& path)
{
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(path + QStringLiteral(".other"), path));
    ASSERT_TRUE(QFile::link(path, path + QStringLiteral(".other")));
}
void fifo(const QString& path) { QFile::remove(path); ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }
void device(const QString& path) { QFile::remove(path); ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }
// A sparse file a byte over the limit, starting like a real bitmap.
void tooLarge(const QString& path)
{
    writeBytes(path, bitmap());
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), PictureStore::MaxFileBytes + 1), 0);
}

const Breakage Breakages[] = {
    {"Missing", "L1.bmp", remove, "No such file"},
    {"Empty", "L1.bmp", empty, "empty file"},
    {"TruncatedHalfway", "L1.bmp", truncatedBitmap, "truncated"},
    {"TruncatedByOneByte", "L1.bmp", bitmapOneByteShort, "truncated"},
    {"HeadersWithoutPixels", "L1.bmp", headersOnly, "truncated"},
    {"Garbage", "L1.bmp", garbage, "not a BMP picture"},
    {"PngNamedBmp", "L1.bmp", pngAsBitmap, "not a BMP picture"},
    {"IconNamedBmp", "L1.bmp", iconAsBitmap, "not a BMP picture"},
    {"PngNamedIco", "sun.ico", pngAsIcon, "not an ICO picture"},
    {"BitmapNamedIco", "sun.ico", bitmapAsIcon, "not an ICO picture"},
    {"TruncatedIcon", "sun.ico", truncatedIcon, "truncated"},
    {"HugeHeader", "L1.bmp", hugeHeader, "100000x100000 pixels, more than 4096 on a side"},
    {"ZeroHeader", "L1.bmp", zeroHeader, "no pixels"},
    {"Directory", "L1.bmp", directory, "not a regular file"},
    {"DanglingLink", "L1.bmp", danglingLink, "No such file"},
    {"LinkLoop", "L1.bmp", linkLoop, "symbolic links"},
    {"Fifo", "L1.bmp", fifo, "not a regular file"},
    {"Device", "L1.bmp", device, "not a regular file"},
    {"TooLarge", "L1.bmp", tooLarge, "larger than 16777216 bytes"},
};

class BrokenPicture : public ::testing::TestWithParam<Breakage> {
protected:
    PictureFolder folder;
    PictureStore store;
};

TEST_P(BrokenPicture, IsAnErrorNamingThePathAndTheReason)
{
    const QString path = folder.path(QString::fromUtf8(GetParam().file));
    ASSERT_NO_FATAL_FAILURE(GetParam().write(path));
    try {
        const Picture picture = store.load(path);
        ADD_FAILURE() << "loaded a " << picture.image.width() << "x" << picture.image.height() << " picture";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.path, path);
        EXPECT_TRUE(error.reason.contains(QString::fromUtf8(GetParam().reason))) << qPrintable(error.reason);
    }
    const QStringList problems = store.problems({folder.path(QStringLiteral("L2.bmp")), path});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(path + QStringLiteral(": "))) << qPrintable(problems[0]);
}

INSTANTIATE_TEST_SUITE_P(Breakages, BrokenPicture, ::testing::ValuesIn(Breakages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenPicture, AFileOthersCannotReadIsAnError)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    if (::getuid() != 0) {
        EXPECT_THROW(PictureStore().load(path), PictureError);
        return;
    }
    // Root reads every file, so the load runs in a child that gives up root first.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(2);
        try {
            PictureStore().load(path);
        } catch (const PictureError& error) {
            ::_exit(error.reason.contains(QStringLiteral("Permission denied")) ? 0 : 3);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot drop root to test an unreadable file";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was read; 3: another reason";
}

// One image of an icon file: its left half in one colour, its right half in another.
struct IconImage {
    int side;
    QRgb left;
    QRgb right;
};

QByteArray icon(const QList<IconImage>& images)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // The AND mask's rows are padded to four bytes, like every bitmap row.
    const auto maskRowBytes = [](int side) { return (side + 31) / 32 * 4; };
    const auto imageBytes = [&](int side) { return 40 + side * side * 4 + side * maskRowBytes(side); };
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * images.size();
    for (auto [side, left, right] : images) {
        out << quint8(side) << quint8(side) << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(imageBytes(side)) << offset;
        offset += imageBytes(side);
    }
    for (auto [side, left, right] : images) {
        out << quint32(40) << qint32(side) << qint32(2 * side) << quint16(1) << quint16(32) << quint32(0)
            << quint32(side * side * 4) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb colour = x < side / 2 ? left : right;
                out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(255);
            }
        }
        for (int i = 0; i < side * maskRowBytes(side); ++i)
            out << quint8(0); // the AND mask: every pixel shown
    }
    return bytes;
}

struct IconCase {
    const char* name;
    QList<int> sides;
};

class IconWithout32 : public ::testing::TestWithParam<IconCase> {};

// The largest image (the last one listed; the others have their colours swapped), scaled
// pixel for pixel: its two halves meet sharply in the middle.
TEST_P(IconWithout32, ShowsItsLargestImageScaledTo32By32WithoutBlending)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("sun.ico"));
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    QList<IconImage> images;
    for (int side : GetParam().sides)
        images << IconImage{side, side == GetParam().sides.last() ? red : blue, side == GetParam().sides.last() ? blue : red};
    writeBytes(path, icon(images));
    const QImage image = PictureStore().load(path).image;
    ASSERT_EQ(image.size(), QSize(32, 32));
    for (int y : {0, 31}) {
        EXPECT_EQ(image.pixel(0, y) & 0xffffff, red & 0xffffff);
        EXPECT_EQ(image.pixel(15, y) & 0xffffff, red & 0xffffff);
        EXPECT_EQ(image.pixel(16, y) & 0xffffff, blue & 0xffffff);
        EXPECT_EQ(image.pixel(31, y) & 0xffffff, blue & 0xffffff);
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, IconWithout32, ::testing::Values(
    IconCase{"Only16", {16}},
    IconCase{"Only48", {48}},
    IconCase{"SmallerOnesFirst", {16, 24, 48}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconChoice, The32By32ImageWinsOverALargerOne)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("sun.ico"));
    writeBytes(path, icon({{64, qRgb(255, 0, 0), qRgb(255, 0, 0)}, {32, qRgb(0, 255, 0), qRgb(0, 255, 0)}}));
    const QImage image = PictureStore().load(path).image;
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(20, 20) & 0xffffff, qRgb(0, 255, 0) & 0xffffff);
}

} // namespace
