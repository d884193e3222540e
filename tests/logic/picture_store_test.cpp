/*
 * Checks what PictureStore gives for good, broken and oddly named files on a real disk. load
 * returns the picture with its file name, or throws a PictureError that holds the path and the
 * reason; problems turns such failures into a list of lines, and loadKeyed also makes one colour
 * transparent. Each test first puts its files into a temporary folder of its own and then loads
 * them by full path. The expected colours are fully opaque unless the alpha is masked out.
 */
#include "core/asset_dir.h"
#include "core/picture_store.h"
#include "crafted_pictures.h"
#include "picture_folder.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// An icon file holding a 16x16 image first and a 32x32 one second, each one colour.
QByteArray twoImageIcon(QRgb small, QRgb large)
{
    // The small image comes first, so a reader that simply takes the first one gives the wrong
    // size and colour.
    return iconFile({{16, small, small}, {32, large, large}});
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // WriteOnly empties an existing file first. The bytes are flushed when the object goes out of
    // scope, so the file is complete when the helper returns.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class PictureStoreTest : public ::testing::Test {
protected:
    PictureFolder folder;
    PictureStore store;
};

TEST_F(PictureStoreTest, LoadsABitmapAtItsNaturalSize)
{
    // Neither square nor 32 x 32, so a picture scaled to a usual size or with its sides swapped
    // would be noticed.
    folder.write(QStringLiteral("b1.bmp"), QSize(40, 24), Qt::red);
    const Picture picture = store.load(folder.path(QStringLiteral("b1.bmp")));
    EXPECT_EQ(picture.name, QStringLiteral("b1.bmp"));
    EXPECT_EQ(picture.image.size(), QSize(40, 24));
    EXPECT_EQ(picture.image.pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(PictureStoreTest, ReadsTheFileAgainOnEveryLoad)
{
    const QString path = folder.path(QStringLiteral("L1.bmp"));
    folder.write(QStringLiteral("L1.bmp"), QSize(32, 32), Qt::red);
    EXPECT_EQ(store.load(path).image.pixel(0, 0), qRgb(255, 0, 0));
    // Written right after the first load and with the same size, so a picture kept from that load
    // would still show red here.
    folder.write(QStringLiteral("L1.bmp"), QSize(32, 32), Qt::blue);
    EXPECT_EQ(store.load(path).image.pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(PictureStoreTest, AnIconShowsIts32By32Image)
{
    const QString path = folder.path(QStringLiteral("sun.ico"));
    writeFile(path, twoImageIcon(qRgb(255, 0, 0), qRgb(0, 0, 255)));
    const Picture picture = store.load(path);
    EXPECT_EQ(picture.image.size(), QSize(32, 32));
    EXPECT_EQ(picture.image.pixel(10, 10) & 0xffffff, qRgb(0, 0, 255) & 0xffffff);
}

TEST_F(PictureStoreTest, FailuresNameTheFullPathAndTheReason)
{
    const QString missing = folder.path(QStringLiteral("d1.bmp"));
    const QString garbage = folder.path(QStringLiteral("d2.bmp"));
    folder.remove(QStringLiteral("d1.bmp"));
    // Exists and can be opened, so it fails while decoding; the removed file fails earlier. Both
    // must end in the same kind of error.
    writeFile(garbage, "this is not a picture");
    for (const QString& path : {missing, garbage}) {
        try {
            store.load(path);
            ADD_FAILURE() << "no error for " << qPrintable(path);
        } catch (const PictureError& error) {
            EXPECT_EQ(error.path, path);
            EXPECT_FALSE(error.reason.isEmpty());
            // The message starts with the full path, which lets it be shown alone and still tell
            // which file is meant.
            EXPECT_TRUE(QString::fromStdString(error.what()).startsWith(path));
        }
    }
}

TEST_F(PictureStoreTest, ProblemsListsEveryUnreadablePathOnce)
{
    folder.remove(QStringLiteral("d1.bmp"));
    // An empty file can be opened but holds no picture, so it counts as a problem.
    writeFile(folder.path(QStringLiteral("d2.bmp")), "");
    const QStringList problems = store.problems({folder.path(QStringLiteral("L1.bmp")), folder.path(QStringLiteral("d1.bmp")),
                                                 folder.path(QStringLiteral("d2.bmp")), folder.path(QStringLiteral("sun.ico"))});
    // Two of the four paths are good and leave no line. The others keep the order in which they
    // were asked for, each as its path, a colon and more text.
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].startsWith(folder.path(QStringLiteral("d1.bmp")) + u':'));
    EXPECT_TRUE(problems[1].startsWith(folder.path(QStringLiteral("d2.bmp")) + u':'));
}

TEST_F(PictureStoreTest, ReadsFromAFolderWhoseNameIsNotUtf8)
{
    // The bytes ff and fe never occur in UTF-8, and the name also ends in a line break. The folder
    // and its file are therefore made with plain POSIX calls on raw bytes.
    const QByteArray folderBytes = QFile::encodeName(folder.path(QString())) + "bad-\xff\xfe dir\n";
    ASSERT_EQ(::mkdir(folderBytes.constData(), 0755), 0);
    QFile source(folder.path(QStringLiteral("L1.bmp")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const int fd = ::open((folderBytes + "/L1.bmp").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);

    // fileNameText has to give text from which the store can find the same bytes again; an
    // ordinary UTF-8 conversion would replace the two bad bytes and lose the folder.
    const QString path = fileNameText(folderBytes) + QStringLiteral("/L1.bmp");
    const Picture picture = store.load(path);
    EXPECT_EQ(picture.name, QStringLiteral("L1.bmp"));
    EXPECT_EQ(picture.image, store.load(folder.path(QStringLiteral("L1.bmp"))).image);
    ::unlink((folderBytes + "/L1.bmp").constData());
    ::rmdir(folderBytes.constData());
}

TEST_F(PictureStoreTest, TheColourKeyBecomesTransparentAndNothingElse)
{
    QImage robot(3, 1, QImage::Format_RGB32);
    // The key itself, a colour one step of blue away from it, and a quite different one. The
    // neighbour proves that the match is exact, and comparing with qRgb proves that the other two
    // stay opaque.
    robot.setPixel(0, 0, qRgb(192, 192, 192));
    robot.setPixel(1, 0, qRgb(192, 192, 193));
    robot.setPixel(2, 0, qRgb(48, 80, 192));
    const QString path = folder.path(QStringLiteral("_FL1.bmp"));
    ASSERT_TRUE(robot.save(path, "BMP"));
    const QImage keyed = store.loadKeyed(path, qRgb(192, 192, 192)).image;
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(keyed.pixel(1, 0), qRgb(192, 192, 193));
    EXPECT_EQ(keyed.pixel(2, 0), qRgb(48, 80, 192));
}

} // namespace
