// A picture replaced on disk shows at its very next use, even when the new file has the
// same size and modification time as the old one.

#include "picture_folder.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

// The tick that ends the hatching; from here the pet walks with a tick each 200 ms.
const qint64 Hatched = 4200;

struct stat statOf(const QString& path)
{
    struct stat info {};
    // EXPECT and not ASSERT, because ASSERT can leave only functions that return void.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info;
}

TEST_F(GameTest, APictureSwappedByRenameBetweenTwoStepsShowsAtTheNextStep)
{
    runUntil(Hatched + 200);
    ASSERT_EQ(shown(form.Image1), QStringLiteral("L1.bmp"));
    const QRgb before = form.Image1.picture.image.pixel(0, 0);

    const QString path = pictures.path(QStringLiteral("L1.bmp"));
    const QString swap = pictures.path(QStringLiteral("L1.swap.bmp"));
    pictures.write(QStringLiteral("L1.swap.bmp"), QSize(32, 32), QColor(1, 2, 3));
    const struct stat old = statOf(path);
    const timespec times[] = {old.st_atim, old.st_mtim};
    // Done before the rename, so that the new file already carries the old times when it takes
    // over the name. The three checks below make sure that size and modification time cannot give
    // the swap away.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(swap).constData(), times, 0), 0);
    const struct stat replacement = statOf(swap);
    ASSERT_EQ(replacement.st_size, old.st_size);
    ASSERT_EQ(replacement.st_mtim.tv_sec, old.st_mtim.tv_sec);
    ASSERT_EQ(replacement.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
    ASSERT_EQ(std::rename(QFile::encodeName(swap).constData(), QFile::encodeName(path).constData()), 0);

    // The ticks at 4600 and 4800 have run by now, and L1.bmp is shown again. Its name is the same
    // as before, so the pixel has to prove that the new file was read.
    runUntil(Hatched + 600);
    ASSERT_EQ(shown(form.Image1), QStringLiteral("L1.bmp"));
    EXPECT_NE(form.Image1.picture.image.pixel(0, 0), before);
    EXPECT_EQ(form.Image1.picture.image.pixel(0, 0) & 0xffffff, qRgb(1, 2, 3) & 0xffffff);
}

} // namespace
