#include "picture_store.h"

#include <QFileInfo>
#include <QImageReader>

PictureError::PictureError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()),
      path(path), reason(reason)
{
}

namespace {

// Icons hold several images; the game shows the 32x32 one, or the first if none is.
bool jumpToIconImage(QImageReader& reader)
{
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (reader.jumpToImage(i) && reader.size() == QSize(32, 32))
            return true;
    }
    return reader.jumpToImage(0);
}

} // namespace

Picture PictureStore::load(const QString& path) const
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw PictureError(path, QStringLiteral("no such file"));
    QImageReader reader(path);
    if (reader.format() == "ico")
        jumpToIconImage(reader);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(path, reader.errorString());
    return {file.fileName(), image};
}

Picture PictureStore::loadKeyed(const QString& path, QRgb key) const
{
    Picture picture = load(path);
    picture.image = withTransparentKey(picture.image, key);
    return picture;
}

QStringList PictureStore::problems(const QStringList& paths) const
{
    QStringList lines;
    for (const QString& path : paths) {
        try {
            load(path);
        } catch (const PictureError& error) {
            lines << QString::fromStdString(error.what());
        }
    }
    return lines;
}

QImage withTransparentKey(const QImage& image, QRgb key)
{
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (qRed(line[x]) == qRed(key) && qGreen(line[x]) == qGreen(key) && qBlue(line[x]) == qBlue(key))
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return keyed;
}
