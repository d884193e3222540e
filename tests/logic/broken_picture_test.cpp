// Every way a picture file can be broken on disk ends in a PictureError that names the
// file and says why, without blocking, and never in a picture made of stray memory.

#include "core/asset_dir.h"
#include "core/picture_store.h"
#include "crafted_pictures.h"
#include "picture_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The assertions here return from this function only, not from the test. A caller that must stop
// on a failed write wraps the call in ASSERT_NO_FATAL_FAILURE, as the parameterized tests below
// do.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly on its own also truncates, so the file is rewritten in place and no tail of a
    // longer earlier content is left behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One breakage: what the fixture writer leaves at the path, and a word of the reason.
struct Breakage {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    // The suffix matters: the same PNG bytes must be refused as "not a BMP picture" under one name
    // and as "not an ICO picture" under the other.
    const char* file;
    void (*write)(const QString& path);
    // Looked for inside the error's reason, so a part of the message is enough.
    const char* reason;
};

QByteArray pngFile(int side) { return encodedPicture(filledImage(QSize(side, side), qRgb(255, 200, 0)), "PNG"); }
void remove(const QString& path) { QFile::remove(path); }
void empty(const QString& path) { writeBytes(path, {}); }
// Half of 3126 bytes, which is what 54 bytes of headers and 32 x 32 pixels of 3 bytes come to.
void truncatedBitmap(const QString& path) { writeBytes(path, bitmapFile().left(1563)); }
void bitmapOneByteShort(const QString& path) { writeBytes(path, bitmapFile().chopped(1)); }
// 54 bytes are the 14 of the file header and the 40 of the info header, so the headers are whole
// and the first pixel is missing.
void headersOnly(const QString& path) { writeBytes(path, bitmapFile().left(54)); }
void garbage(const QString& path) { writeBytes(path, "this is not a picture at all, only words"); }
void pngAsBitmap(const QString& path) { writeBytes(path, encodedPicture(filledImage(QSize(32, 32), qRgb(0, 128, 128)), "PNG")); }
void iconAsBitmap(const QString& path) { writeBytes(path, encodedPicture(filledImage(QSize(32, 32), qRgb(0, 128, 128)), "ICO")); }
void pngAsIcon(const QString& path) { writeBytes(path, encodedPicture(filledImage(QSize(32, 32), qRgb(0, 128, 128)), "PNG")); }
void bitmapAsIcon(const QString& path) { writeBytes(path, bitmapFile()); }
void truncatedIcon(const QString& path) { writeBytes(path, encodedPicture(filledImage(QSize(32, 32), qRgb(9, 9, 9)), "ICO").chopped(200)); }
void hugeHeader(const QString& path) { writeBytes(path, bitmapClaiming(100000, 100000)); }
void zeroHeader(const QString& path) { writeBytes(path, bitmapClaiming(0, 0)); }
void overflowingHeader(const QString& path) { writeBytes(path, overflowingBitmapHeader()); }
void oneColumnTooWide(const QString& path) { writeBytes(path, bitmapClaiming(4097, 32)); }
// A negative height marks a bitmap stored from the top row down. The limit has to apply to its
// absolute value, and the expected message says 4097 without the sign.
void oneRowTooTall(const QString& path) { writeBytes(path, bitmapClaiming(32, -4097)); }
// Both sides are within 4096, so only the limit on the total can refuse it: 4096 x 257 is 1052672
// pixels, one row more than the 1048576 allowed.
void onePixelTooMany(const QString& path) { writeBytes(path, bitmapClaiming(4096, 257)); }
// What the fuzzer crashed on, byte for byte. Grown from a built picture, it made the
// bytes-of-pixels product overflow under the undefined-behaviour sanitizer.
void fuzzedOverflow(const QString& path)
{
    writeBytes(path, QByteArray::fromHex(
        "424d360c00000000000036000000280000002800000ae000006100001a070000000000000f0000001a1b2a424d360c00"
        "0000000000360000002800000020000000200000000100180000000000000c0000610f0000610f0000001a0700000000"
        "00000000808000808000808000008080008080000040e0e044e0e040120080808000808000"));
}
// Runs that move by nothing, which Qt would read a byte at a time: 16 MB, and just over the limit.
void rleRunsGoingNowhere(const QString& path) { writeBytes(path, rleBitmap(QSize(32, 32), 16 * 1024 * 1024 - 2000)); }
// The helper may end a few bytes short of the size asked for, so 8 are added: of the 65544 asked
// for, the table expects 65542 to be counted, which is still 6 over the limit.
void rleRunsJustTooMany(const QString& path) { writeBytes(path, rleBitmap(QSize(32, 32), 64 * 1024 + 8)); }
void iconPngStuffedWithAChunk(const QString& path)
{
    // The chunk alone is 1048576 bytes, while the picture in it is a plain 32x32 square. The
    // listed size is right, so only the number of bytes can be the reason.
    writeBytes(path, iconOfPngs({{32, pngWithPrivateChunk(pngFile(32), 1024 * 1024)}}));
}
void iconOfOneHugePng(const QString& path) { writeBytes(path, iconPointingAtOneHugePng(1)); }
void iconOfTenHugePngs(const QString& path) { writeBytes(path, iconPointingAtOneHugePng(10)); }
// The PNG is as oversized as in the two cases above, but here the expected reason is the number of
// images: the count has to be checked before any image is looked into.
void iconOfAHundredHugePngs(const QString& path) { writeBytes(path, iconPointingAtOneHugePng(100)); }
// One more than the 64 an icon may list. The parentheses make a list of 65 equal images;
// IconChoice below loads an icon with exactly 64.
void iconOf65Images(const QString& path) { writeBytes(path, iconFile(QList<IconImage>(65, {16, qRgb(9, 9, 9), qRgb(9, 9, 9)}))); }
void iconPngSmallerThanListed(const QString& path) { writeBytes(path, iconOfPngs({{32, pngFile(16)}})); }
// A side is listed in one byte, where 0 stands for 256, so 257 cannot be listed at all. The
// refusal must come from the PNG's own size.
void iconPngAbove256(const QString& path) { writeBytes(path, iconOfPngs({{0, pngFile(257)}})); }
void iconImageOfNeitherKind(const QString& path) { writeBytes(path, iconOfPngs({{32, "neither a PNG nor a bitmap, only words"}})); }
// The bytes of the directory's size fields for image 1 or 2.
constexpr qsizetype listedSideAt(int image) { return 6 + (image - 1) * 16; }
// The image itself stays 32x32 and complete; only its directory entry is changed to say 16x16.
void iconBitmapLargerThanListed(const QString& path)
{
    QByteArray bytes = iconFile({{32, qRgb(9, 9, 9), qRgb(9, 9, 9)}});
    // The icon's header takes 6 bytes and each directory entry 16, the first two being width and
    // height. For image 1 these are bytes 6 and 7.
    bytes[listedSideAt(1)] = 16;
    bytes[listedSideAt(1) + 1] = 16;
    writeBytes(path, bytes);
}
// The 32x32 image is sound and would be the one shown; the 16x16 one after it lies.
void iconWhoseLaterImageLies(const QString& path)
{
    QByteArray bytes = iconFile({{32, qRgb(9, 9, 9), qRgb(9, 9, 9)}, {16, qRgb(9, 9, 9), qRgb(9, 9, 9)}});
    // Byte 6 + 16 = 22 is the second entry's width. Its height is left alone, so the entry says
    // 48x16 for an image of 16x16.
    bytes[listedSideAt(2)] = 48;
    writeBytes(path, bytes);
}
// The image's mask is cut off, and the directory gives the shorter length.
void iconBitmapWithoutItsMask(const QString& path)
{
    // The mask has one bit a pixel in rows padded to 4 bytes: 32 pixels fill 4 bytes exactly, and
    // 32 rows make 128. It is the last part of the only image, so cutting the file's end removes
    // just the mask.
    constexpr int MaskBytes = 32 * 4;
    QByteArray bytes = iconFile({{32, qRgb(9, 9, 9), qRgb(9, 9, 9)}}).chopped(MaskBytes);
    // Byte 14 is 6 for the header plus 8 into the entry, where the image's length is kept.
    // Lowering it by the same 128 keeps directory and file in agreement, so the missing mask is
    // all that is wrong.
    qToLittleEndian(qFromLittleEndian<quint32>(bytes.constData() + 14) - MaskBytes, bytes.data() + 14);
    writeBytes(path, bytes);
}
// The picture is removed first here and in the next functions, because a directory, link or fifo
// cannot be made under a name already taken.
void directory(const QString& path) { QFile::remove(path); ASSERT_TRUE(QDir().mkdir(path)); }
void danglingLink(const QString& path) { QFile::remove(path); ASSERT_TRUE(QFile::link(path + QStringLiteral(".gone"), path)); }
// Two links that point at each other, so following either one never reaches a file and the system
// gives up with its error about too many symbolic links.
void linkLoop(const QString& path)
{
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(path + QStringLiteral(".other"), path));
    ASSERT_TRUE(QFile::link(path, path + QStringLiteral(".other")));
}
// A plain open of a fifo for reading waits until somebody opens it for writing, which nobody does
// here. A load that did not guard against that would hang the test instead of failing it.
void fifo(const QString& path) { QFile::remove(path); ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }
// The name is a link, so the kind of file has to be judged by what it leads to. Reading /dev/zero
// would never come to an end.
void device(const QString& path) { QFile::remove(path); ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)); }
// A sparse file a byte over the limit, starting like a real bitmap.
void tooLarge(const QString& path)
{
    writeBytes(path, bitmapFile());
    // Here truncate() lengthens the file, to 16777217 bytes. The added part reads as zeros and
    // need not take up disk space.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), PictureStore::MaxFileBytes + 1), 0);
}

// Some reasons stop in the middle of a number, such as "takes 1048" for a chunk of 1048576 bytes
// plus the PNG around it, so that the exact size the encoder produces does not matter.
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
    {"OverflowingHeader", "L1.bmp", overflowingHeader, "2147483647x2147483647 pixels, more than 4096 on a side"},
    {"FuzzedOverflow", "L1.bmp", fuzzedOverflow, "167772200x1627390176 pixels, more than 4096 on a side"},
    {"OneColumnTooWide", "L1.bmp", oneColumnTooWide, "4097x32 pixels, more than 4096 on a side"},
    {"OneRowTooTall", "L1.bmp", oneRowTooTall, "32x4097 pixels, more than 4096 on a side"},
    {"OneRowOfPixelsTooMany", "L1.bmp", onePixelTooMany, "4096x257 pixels, more than 1048576 in all"},
    {"RleRunsGoingNowhere", "L1.bmp", rleRunsGoingNowhere, "compressed pixels take 16775"},
    {"RleRunsJustTooMany", "L1.bmp", rleRunsJustTooMany, "compressed pixels take 65542 bytes, more than 65536"},
    {"IconPngStuffedWithAChunk", "sun.ico", iconPngStuffedWithAChunk, "image 1 of the icon takes 1048"},
    {"IconOfOneHugePng", "sun.ico", iconOfOneHugePng, "image 1 of the icon is 4096x4096, more than 256 on a side"},
    {"IconOfTenHugePngs", "sun.ico", iconOfTenHugePngs, "image 1 of the icon is 4096x4096, more than 256 on a side"},
    {"IconOfAHundredHugePngs", "sun.ico", iconOfAHundredHugePngs, "the icon lists 100 images, more than 64"},
    {"IconOf65Images", "moon02.ico", iconOf65Images, "the icon lists 65 images, more than 64"},
    {"IconPngSmallerThanListed", "sun.ico", iconPngSmallerThanListed, "image 1 of the icon is 16x16, but the icon lists it as 32x32"},
    {"IconPngAbove256", "sun.ico", iconPngAbove256, "image 1 of the icon is 257x257, more than 256 on a side"},
    {"IconImageOfNeitherKind", "sun.ico", iconImageOfNeitherKind, "image 1 of the icon is neither a PNG nor a bitmap"},
    {"IconBitmapLargerThanListed", "sun.ico", iconBitmapLargerThanListed, "image 1 of the icon is 32x32, but the icon lists it as 16x16"},
    {"IconWhoseLaterImageLies", "sun.ico", iconWhoseLaterImageLies, "image 2 of the icon is 16x16, but the icon lists it as 48x16"},
    {"IconBitmapWithoutItsMask", "sun.ico", iconBitmapWithoutItsMask, "truncated"},
    {"Directory", "L1.bmp", directory, "not a regular file"},
    {"DanglingLink", "L1.bmp", danglingLink, "No such file"},
    {"LinkLoop", "L1.bmp", linkLoop, "symbolic links"},
    {"Fifo", "L1.bmp", fifo, "not a regular file"},
    {"Device", "L1.bmp", device, "not a regular file"},
    {"TooLarge", "L1.bmp", tooLarge, "larger than 16777216 bytes"},
};

// GoogleTest builds a new fixture for each test, so every breakage starts from a fresh folder and
// a store that has loaded nothing it could fall back on.
class BrokenPicture : public ::testing::TestWithParam<Breakage> {
protected:
    PictureFolder folder;
    PictureStore store;
};

TEST_P(BrokenPicture, IsAnErrorNamingThePathAndTheReason)
{
    const QString path = folder.path(QString::fromUtf8(GetParam().file));
    // Without this wrapper a fixture that could not be written would only end the writer, and the
    // load below would then be judged on the wrong file.
    ASSERT_NO_FATAL_FAILURE(GetParam().write(path));
    try {
        const Picture picture = store.load(path);
        ADD_FAILURE() << "loaded a " << picture.image.width() << "x" << picture.image.height() << " picture";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.path, path);
        EXPECT_TRUE(error.reason.contains(QString::fromUtf8(GetParam().reason))) << qPrintable(error.reason);
    }
    // The same store is asked again about the broken file, together with a sound one listed before
    // it. Exactly one problem shows both that the sound one is not reported and that the broken
    // one still is.
    const QStringList problems = store.problems({folder.path(QStringLiteral("L2.bmp")), path});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].startsWith(path + QStringLiteral(": "))) << qPrintable(problems[0]);
}

INSTANTIATE_TEST_SUITE_P(Breakages, BrokenPicture, ::testing::ValuesIn(Breakages),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST does not use the fixture class of the same name, which is why it makes a folder and
// a store of its own.
TEST(BrokenPicture, AFileOthersCannotReadIsAnError)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    // Mode 0 keeps out even the file's owner, so an ordinary user can test the load directly.
    if (::getuid() != 0) {
        EXPECT_THROW(PictureStore().load(path), PictureError);
        return;
    }
    // Root reads every file, so the load runs in a child that gives up root first.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child answers by its exit status, since a failure recorded in its copy of GoogleTest
    // would not reach the parent. It leaves through _exit, so it runs no destructors and cannot
    // remove the folder the parent still uses.
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // The group has to go first: once setuid has given up root, the process may no longer
        // change its group.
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
    // A child ended by a signal has no exit status to read, so a crash during the load fails the
    // test here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "cannot drop root to test an unreadable file";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was read; 3: another reason";
}

// A picture caught while it is being written is shown as it last was, once; the next load
// reads it again and shows it, or fails if it is still broken.
struct Rewrite {
    // Used as the last part of the test's name, like the name of a Breakage.
    const char* name;
    void (*during)(const QString& path);  // what the writer has done when the game reads
    bool finished;                         // whether the writer is done by the next read
    const char* reason;                    // the next read's failure, when it is not done
};

// Empties the file without replacing it, as a writer does that opens it for writing anew.
void truncatedInPlace(const QString& path) { ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 0), 0); }
void halfRewritten(const QString& path) { writeBytes(path, bitmapFile().left(800)); }
// 20 bytes end inside the 54 bytes of headers, so not even the picture's size can be read in full.
void headerRewritten(const QString& path) { writeBytes(path, bitmapFile().left(20)); }

// A reason is looked at only in the rows whose writer does not finish; the others end with a good
// picture.
const Rewrite Rewrites[] = {
    {"TruncatedThenWritten", truncatedInPlace, true, ""},
    {"HalfWrittenThenFinished", halfRewritten, true, ""},
    {"HeaderOnlyThenFinished", headerRewritten, true, ""},
    {"TruncatedAndLeftEmpty", truncatedInPlace, false, "empty file"},
    {"HalfWrittenAndLeftSo", halfRewritten, false, "truncated"},
};

// Every read comes at the moment of the file's last change, however loaded the machine.
class RewrittenPicture : public ::testing::TestWithParam<Rewrite> {
protected:
    // Sets the clock to the file's own time of last change before loading, so the store sees a
    // change of age zero. Call it again after each rewrite, because the time is read anew at each
    // call.
    QImage loadAsItChanges(const QString& path)
    {
        clock.now = folder.changedNs(path.section(u'/', -1));
        return store.load(path).image;
    }

    // The store is built from the clock, and members are built in the order they are declared, so
    // the clock has to stay above the store.
    PictureFolder folder;
    VirtualWallClock clock;
    PictureStore store {clock};
};

TEST_P(RewrittenPicture, IsShownAsItWasOnceAndReadAgainAtTheNextLoad)
{
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    const QImage before = loadAsItChanges(path);
    ASSERT_NO_FATAL_FAILURE(GetParam().during(path));
    // Equal cache keys mean the very same image data, so this shows that the earlier picture was
    // handed out again and not one read afresh that happens to look alike.
    EXPECT_EQ(loadAsItChanges(path).cacheKey(), before.cacheKey()) << "the picture as it was, for one frame";
    if (GetParam().finished) {
        writeBytes(path, bitmapFile());
        // This compares pixels, so it relies on bitmapFile() differing from the L1.bmp the folder
        // starts with.
        EXPECT_NE(loadAsItChanges(path), before) << "the rewritten picture";
        // Caught again later, it is again given one more frame.
        ASSERT_NO_FATAL_FAILURE(GetParam().during(path));
        EXPECT_NO_THROW(loadAsItChanges(path));
        return;
    }
    try {
        // The clock is not moved, so the change is still of age zero. What makes this load fail is
        // that the one extra showing is used up, not that time has passed.
        store.load(path);
        ADD_FAILURE() << "a picture still broken at the next load was shown";
    } catch (const PictureError& error) {
        EXPECT_TRUE(error.reason.contains(QString::fromUtf8(GetParam().reason))) << qPrintable(error.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Rewrites, RewrittenPicture, ::testing::ValuesIn(Rewrites),
                         [](const auto& info) { return std::string(info.param.name); });

// TEST_F borrows the members of the parameterized fixture but runs without a parameter, so
// GetParam() must not be called here or in the other TEST_F below.
TEST_F(RewrittenPicture, AFileBrokenAtItsFirstReadFailsAtOnce)
{
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    truncatedInPlace(path);
    // The change is as recent as can be, but this store has not loaded the file before and so has
    // no earlier picture to show in its place.
    EXPECT_THROW(loadAsItChanges(path), PictureError);
}

// L1.bmp read whole, then emptied and read the given time after: only a file changed
// within the last second may be caught half written.
struct BrokenSince {
    const char* name;
    // The time from the file's last change to the load.
    std::chrono::nanoseconds since;
    bool shownAsItWas;
};

// The two sides of the limit lie a nanosecond apart: at 999999999 ns the old picture is still
// shown, at 1000000000 ns the load fails.
const BrokenSince BrokenSinces[] = {
    {"AtOnceIsShownAsItWas", 0ns, true},
    {"JustUnderASecondIsShownAsItWas", 999'999'999ns, true},
    {"ASecondOnFails", 1s, false},
};

TEST_F(RewrittenPicture, IsShownAsItWasOnlyWithinASecondOfTheChange)
{
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    for (const BrokenSince& c : BrokenSinces) {
        SCOPED_TRACE(c.name);
        // All rounds share one store. Writing and loading a sound picture first gives each round a
        // new earlier picture, and an extra showing that the round before has not used up.
        writeBytes(path, bitmapFile());
        const QImage before = loadAsItChanges(path);
        truncatedInPlace(path);
        // The time of change is read after the truncation, so the age counts from the moment the
        // file was emptied and not from the good write before it.
        clock.now = folder.changedNs(QStringLiteral("L1.bmp")) + c.since.count();
        if (c.shownAsItWas)
            EXPECT_EQ(store.load(path).image.cacheKey(), before.cacheKey());
        else
            EXPECT_THROW(store.load(path), PictureError);
    }
}

// Another process holds a write lease on the file: it is being written, and an open
// without blocking is refused until the holder lets go.
class LeaseHolder {
public:
    // Starts a child that takes the lease and reports 'y' or 'n' through one pipe, then sleeps on
    // the other until release() writes to it. It must be another process, so that the test's own
    // load is the one that breaks the lease.
    explicit LeaseHolder(const QString& path)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            // The lease's break is told with SIGIO, which would end the holder.
            ::signal(SIGIO, SIG_IGN);
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            // A write lease is granted only while nobody else has the file open, and some file
            // systems know no leases. The outcome is therefore reported to the parent and not
            // taken for granted.
            const bool leased = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
            char word = leased ? 'y' : 'n';
            (void)!::write(fromChild[1], &word, 1);
            (void)!::read(toChild[0], &word, 1);
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            (void)!::write(fromChild[1], &word, 1);
            ::_exit(0);
        }
        toChild_ = toChild[1];
        fromChild_ = fromChild[0];
        char word = 'n';
        // Waits for the child's word, so when the constructor returns the lease is either in place
        // or known to have failed.
        held_ = ::read(fromChild_, &word, 1) == 1 && word == 'y';
    }
    // Lets the lease go if it is still held, then collects the child so that it does not stay
    // behind as a zombie.
    ~LeaseHolder()
    {
        release();
        ::waitpid(child_, nullptr, 0);
    }
    bool held() const { return held_; }
    // Tells the child to give up the lease and waits for its answer, which it sends only after
    // unlocking. A load right after this call therefore cannot meet the old lease. A second call
    // does nothing, as held_ is then false.
    void release()
    {
        char word = 'x';
        if (held_ && ::write(toChild_, &word, 1) == 1)
            (void)!::read(fromChild_, &word, 1);
        held_ = false;
    }

private:
    pid_t child_ = -1;
    // The parent's ends of the two pipes: it writes to toChild_ and reads from fromChild_.
    int toChild_ = -1;
    int fromChild_ = -1;
    bool held_ = false;
};

TEST(LeasedPicture, IsShownAsItWasOnceAndThenReadOrRefused)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    VirtualWallClock clock;
    clock.now = folder.changedNs(QStringLiteral("L1.bmp"));  // read as it changed, so never kept
    const PictureStore store(clock);
    QImage last = store.load(path).image;
    {
        LeaseHolder lease(path);
        ASSERT_TRUE(lease.held()) << "no write lease could be taken";
        // The first load refused by the lease falls back on the last picture, and the equal cache
        // key shows that it is that same image.
        EXPECT_EQ(store.load(path).image.cacheKey(), last.cacheKey());
        lease.release();
        // The store reads the file again, so last has to take the new image: the comparison under
        // the second lease is with this one. The successful load also earns the store another
        // extra showing.
        ASSERT_NO_THROW(last = store.load(path).image) << "the holder let go";
    }
    clock.now += std::chrono::nanoseconds(1h).count();  // the lease, not the file's times, says it is being written
    LeaseHolder lease(path);
    ASSERT_TRUE(lease.held());
    EXPECT_EQ(store.load(path).image.cacheKey(), last.cacheKey());
    try {
        // Nothing has changed since the load above except that the extra showing is spent, so now
        // the refusal itself must come through.
        store.load(path);
        ADD_FAILURE() << "a file still leased at the next load was read";
    } catch (const PictureError& error) {
        // The exact system message shows that the open was refused at once and did not wait for
        // the holder to let go.
        EXPECT_EQ(error.reason, QString::fromLocal8Bit(std::strerror(EWOULDBLOCK)));
    }
}

struct IconCase {
    const char* name;
    // The largest side has to come last, because the test gives the expected colours to the last
    // image in the list.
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
    // The last image is red on the left and blue on the right, the others the reverse, so showing
    // a smaller image would fail the very first colour check.
    for (int side : GetParam().sides)
        images << IconImage{side, side == GetParam().sides.last() ? red : blue, side == GetParam().sides.last() ? blue : red};
    writeBytes(path, iconFile(images));
    const QImage image = PictureStore().load(path).image;
    ASSERT_EQ(image.size(), QSize(32, 32));
    // The halves must meet between columns 15 and 16. In a 48 pixel image the seam is at 24, and
    // 24 x 32 / 48 = 16; in one of 16 it is at 8, which doubles to 16. Blending would tint the
    // columns beside the seam. The mask leaves out alpha.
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

// Also among as many images as an icon may list.
TEST(IconChoice, The32By32ImageWinsOverLargerOnes)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("sun.ico"));
    const IconImage red64{64, qRgb(255, 0, 0), qRgb(255, 0, 0)};
    const IconImage green32{32, qRgb(0, 255, 0), qRgb(0, 255, 0)};
    // 63 larger images and the green one make 64, the most an icon may list. The green one is
    // last, so a choice that stops early would show red.
    QList<IconImage> sixtyFour(63, {48, qRgb(255, 0, 0), qRgb(255, 0, 0)});
    sixtyFour << green32;
    for (const QList<IconImage>& images : {QList<IconImage>{red64, green32}, sixtyFour}) {
        writeBytes(path, iconFile(images));
        const QImage image = PictureStore().load(path).image;
        ASSERT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(image.pixel(20, 20) & 0xffffff, qRgb(0, 255, 0) & 0xffffff) << images.size() << " images";
    }
}

// The limits refuse only what lies past them.
TEST(PictureLimits, BitmapsOf4096PixelsASideOrAMillionInAllLoad)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    // Each size is exactly 1048576 pixels, and the first two also have a side of exactly 4096, so
    // both limits are met without being passed.
    for (QSize size : {QSize(4096, 256), QSize(256, 4096), QSize(1024, 1024)}) {
        writeBytes(path, monochromeBitmap(size));
        EXPECT_EQ(PictureStore().load(path).image.size(), size);
    }
}

TEST(PictureLimits, RunLengthEncodedPixelsOf64KilobytesLoad)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    const QByteArray bytes = rleBitmap(QSize(300, 2), 64 * 1024);
    // Takes off 14 and 40 bytes of headers and 1024 of palette, 256 colours of 4 bytes. What
    // remains must be 65533 to 65536 bytes, or the test would not be trying the limit.
    ASSERT_GE(bytes.size() - (14 + 40 + 1024), 64 * 1024 - 3);
    ASSERT_LE(bytes.size() - (14 + 40 + 1024), 64 * 1024);
    writeBytes(path, bytes);
    const QImage image = PictureStore().load(path).image;
    ASSERT_EQ(image.size(), QSize(300, 2));
    // Looks at the last pixel of both rows, so the picture must have been decoded to the end and
    // not just given the right size.
    EXPECT_NE(image.pixel(299, 0), image.pixel(299, 1)) << "each row has its own colour";
}

TEST(PictureLimits, AnIconsPngOf256By256IsItsLargestImage)
{
    PictureFolder folder;
    const QString path = folder.path(QStringLiteral("sun.ico"));
    QImage large = filledImage(QSize(256, 256), qRgb(255, 0, 0));
    for (int y = 0; y < 256; ++y) {
        for (int x = 128; x < 256; ++x)
            large.setPixel(x, y, qRgb(0, 0, 255));
    }
    // The large image is listed with 0, meaning 256. Were the 0 taken literally, the green 16x16
    // image would count as the largest and both colour checks would fail.
    writeBytes(path, iconOfPngs({{16, encodedPicture(filledImage(QSize(16, 16), qRgb(0, 255, 0)), "PNG")},
                                 {0, encodedPicture(large, "PNG")}}));
    const QImage image = PictureStore().load(path).image;
    ASSERT_EQ(image.size(), QSize(32, 32));
    // 256 pixels shrink to 32 by a factor of 8, so the seam at column 128 lands at 16: column 15
    // is still red and column 16 already blue.
    EXPECT_EQ(image.pixel(15, 31) & 0xffffff, qRgb(255, 0, 0) & 0xffffff);
    EXPECT_EQ(image.pixel(16, 0) & 0xffffff, qRgb(0, 0, 255) & 0xffffff);
}

} // namespace
