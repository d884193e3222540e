/*
 * Builds a temporary install tree for tests and lets them rewrite, remove or date single pictures
 * in it. The constructor must make the folders first, since write saves straight into them.
 */
#include "picture_folder.h"

#include "core/picture_files.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <sys/stat.h>

PictureFolder::PictureFolder()
{
    QDir(dir_.path()).mkdir(QStringLiteral("bin"));
    QDir(dir_.path()).mkpath(QStringLiteral("share/games/pilemo"));
    const QStringList files = pictureFiles();
    // Multiplying before dividing spreads the hues evenly in whole numbers: four files would get
    // 0, 90, 180 and 270.
    for (int i = 0; i < files.size(); ++i)
        write(files[i], QSize(32, 32), QColor::fromHsv(i * 360 / int(files.size()), 200, 200));
}

QString PictureFolder::programFolder() const
{
    return dir_.path() + QStringLiteral("/bin");
}

// An empty name gives the folder itself, with its closing slash.
QString PictureFolder::path(const QString& file) const
{
    return dir_.path() + QStringLiteral("/share/games/pilemo/") + file;
}

void PictureFolder::write(const QString& file, QSize size, QColor colour) const
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    const bool icon = file.endsWith(QStringLiteral(".ico"));
    EXPECT_TRUE(image.save(path(file), icon ? "ICO" : "BMP")) << qPrintable(file);
}

void PictureFolder::remove(const QString& file) const
{
    QFile::remove(path(file));
}

// Reads the status change time, which writing or truncating a file updates, widened to 64 bits
// before the nanosecond scaling.
qint64 PictureFolder::changedNs(const QString& file) const
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path(file)).constData(), &info), 0) << qPrintable(file);
    return qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
}
