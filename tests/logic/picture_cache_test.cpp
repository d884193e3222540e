// A picture kept in memory is given again only while its file is provably the same; any
// change on disk shows, or fails, at the very next load.

#include "picture_folder.h"

#include <QFile>
#include <QThread>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// The POSIX calls below take bytes, so the name goes through the same encoding that QFile uses for
// its own files.
QByteArray bytesOf(const QString& path)
{
    return QFile::encodeName(path);
}

// Puts new content into the file, keeping its size and its modification time.
void rewriteInPlace(const PictureFolder& pictures, const QString& file, const QString& scratch)
{
    struct stat old {};
    ASSERT_EQ(::stat(bytesOf(pictures.path(file)).constData(), &old), 0);
    // Both pictures are 32 x 32 bitmaps, so the files have the same length; the size check below
    // stops the helper if that ever changes.
    pictures.write(scratch, QSize(32, 32), QColor(1, 2, 3));
    QFile source(pictures.path(scratch));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray content = source.readAll();
    ASSERT_EQ(content.size(), old.st_size);
    QFile target(pictures.path(file));
    ASSERT_TRUE(target.open(QIODevice::ReadWrite));  // the same inode, written over
    ASSERT_EQ(target.write(content), content.size());
    target.close();
    // Writing moved the modification time, so it is put back last. Inode, size and modification
    // time are now as before, and of the usual file data only the change time, which utimensat
    // cannot set, tells the two contents apart.
    const timespec times[] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, bytesOf(pictures.path(file)).constData(), times, 0), 0);
}

// Puts a new picture under the old name by renaming, so the path leads to another inode while the
// old file is never written to.
void renameOver(const PictureFolder& pictures, const QString& file, const QString& scratch)
{
    pictures.write(scratch, QSize(32, 32), QColor(1, 2, 3));
    ASSERT_EQ(std::rename(bytesOf(pictures.path(scratch)).constData(), bytesOf(pictures.path(file)).constData()), 0);
}

class KeptPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come after the folder is written and before the first load: a file read too soon
        // after its last change is not kept, and the test of the unchanged file would fail.
        QThread::msleep(1100);  // the folder's files have stood unchanged long enough to be kept
        for (const QString& file : {QStringLiteral("L1.bmp"), QStringLiteral("L2.bmp"), QStringLiteral("R1.bmp"),
                                    QStringLiteral("R2.bmp"), QStringLiteral("sun.ico")})
            first[file] = store.load(pictures.path(file)).image;
    }

    PictureFolder pictures;
    PictureStore store;
    std::map<QString, QImage> first;
};

TEST_F(KeptPictures, AnUnchangedFileGivesTheKeptPicture)
{
    // Copies of a QImage share one cacheKey, while a newly decoded image gets a new one. Equal
    // keys therefore prove that the file was not decoded again, which equal pixels could not.
    EXPECT_EQ(store.load(pictures.path(QStringLiteral("L1.bmp"))).image.cacheKey(),
              first[QStringLiteral("L1.bmp")].cacheKey());
}

TEST_F(KeptPictures, EveryChangeOnDiskShowsOrFailsAtTheNextLoad)
{
    rewriteInPlace(pictures, QStringLiteral("L1.bmp"), QStringLiteral("scratch1.bmp"));
    renameOver(pictures, QStringLiteral("L2.bmp"), QStringLiteral("scratch2.bmp"));
    pictures.remove(QStringLiteral("R1.bmp"));
    pictures.remove(QStringLiteral("R2.bmp"));
    // Opening a FIFO for reading normally blocks until someone writes to it, so the store has to
    // refuse it by its type; the reason is checked below.
    ASSERT_EQ(::mkfifo(bytesOf(pictures.path(QStringLiteral("R2.bmp"))).constData(), 0600), 0);
    pictures.write(QStringLiteral("sun.ico"), QSize(32, 32), QColor(1, 2, 3));

    for (const char* file : {"L1.bmp", "L2.bmp", "sun.ico"}) {
        const QImage now = store.load(pictures.path(QString::fromLatin1(file))).image;
        // The mask drops the alpha byte, so the colour compares equal whether or not the format
        // carries alpha.
        EXPECT_EQ(now.pixel(5, 5) & 0xffffff, qRgb(1, 2, 3) & 0xffffff) << file;
    }
    EXPECT_THROW(store.load(pictures.path(QStringLiteral("R1.bmp"))), PictureError) << "deleted";
    try {
        store.load(pictures.path(QStringLiteral("R2.bmp")));
        ADD_FAILURE() << "a FIFO put in the picture's place was shown";
    } catch (const PictureError& error) {
        EXPECT_EQ(error.reason, QStringLiteral("not a regular file"));
    }
}

class UnreadableKeptPicture : public KeptPictures {
protected:
    void SetUp() override
    {
        // Checked before the base SetUp, which sleeps for over a second; GTEST_SKIP returns from
        // this function.
        if (::geteuid() == 0)
            GTEST_SKIP() << "root reads a file whatever its permissions";
        KeptPictures::SetUp();
    }
};

TEST_F(UnreadableKeptPicture, FailsAtTheNextLoad)
{
    // The content stays the same and only the permissions change, so a store that went by size and
    // modification time alone would still give the kept picture.
    ASSERT_EQ(::chmod(bytesOf(pictures.path(QStringLiteral("L1.bmp"))).constData(), 0), 0);
    EXPECT_THROW(store.load(pictures.path(QStringLiteral("L1.bmp"))), PictureError);
}

TEST(PictureStore, AFileChangedJustBeforeItWasReadIsReadAgain)
{
    PictureFolder pictures;  // written just now: within the file system's timestamp tick
    PictureStore store;
    const QString path = pictures.path(QStringLiteral("L1.bmp"));
    // Different keys mean that both loads decoded the file: too young to be told from a later
    // change, it was not kept.
    EXPECT_NE(store.load(path).image.cacheKey(), store.load(path).image.cacheKey());
}

} // namespace
