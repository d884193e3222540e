/*
 * Answers a load from the kept pictures while one stat() still gives the stamp stored with them,
 * and otherwise reads and decodes the file again. A successful read goes through keep(), which
 * refreshes the last-read image but admits the picture to the kept ones only if its change time
 * has settled. A failed read ends in instead(), which returns that last-read image or throws the
 * error on. Loading is const, so both caches are mutable.
 */
#include "picture_store.h"

#include "asset_dir.h"
#include "bitmap_check.h"
#include "icon_directory.h"
#include "picture_reasons.h"

namespace {

// A file changed less than this long before it was read is read again at its next use.
constexpr qint64 SettledNs = 1'000'000'000;

QByteArray formatFromName(const QString& path)
{
    if (path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        return "bmp";
    if (path.endsWith(QStringLiteral(".ico"), Qt::CaseInsensitive))
        return "ico";
    return {};
}

} // namespace

Picture PictureStore::load(const QString& path) const
{
    if (const Kept* same = unchanged(path))
        return {same->name, same->image};
    const QByteArray format = formatFromName(path);
    if (format.isEmpty())
        throw PictureError(path, PictureReason::unknownFormat());
    const QString name = path.section(u'/', -1);
    // readPictureFile() fills this in before it refuses a file it could open, so the handler can
    // judge the file's age. For a missing file it stays zero, which counts as long settled, and
    // the error is thrown.
    FileStamp stamp;
    try {
        const QByteArray bytes = readPictureFile(path, MaxFileBytes, stamp, clock_);
        if (bytes.isEmpty())
            throw PictureError(path, PictureReason::emptyFile());
        const QImage image = format == "bmp" ? decodeBitmap(path, bytes) : decodeIcon(path, bytes);
        keep(path, name, stamp, image);
        return {name, image};
    } catch (const PictureError& error) {
        return {name, instead(error, stamp)};
    }
}

// A file caught while it is being written is shown as it was last read, once; the next
// load reads it again, and a failure then is the file's.
QImage PictureStore::instead(const PictureError& error, const FileStamp& stamp) const
{
    const auto last = lastRead_.find(error.path);
    if (last == lastRead_.end() || last->retried || settled(stamp))
        throw error;
    last->retried = true;
    return last->image;
}

// A kept picture costs one stat() of the file and no work on its name.
const PictureStore::Kept* PictureStore::unchanged(const QString& path) const
{
    const auto found = kept_.constFind(path);
    if (found == kept_.constEnd())
        return nullptr;
    struct stat info {};
    if (::stat(found->fileName.constData(), &info) != 0 || stampOf(info) != found->stamp)
        return nullptr;
    return &*found;
}

void PictureStore::keep(const QString& path, const QString& name, const FileStamp& stamp, const QImage& image) const
{
    // Resetting retried here lets one later failed read be covered again.
    lastRead_.insert(path, {image, false});
    if (settled(stamp))
        kept_.insert(path, {stamp, fileNameBytes(path), name, image});
    else
        kept_.remove(path);
}

bool PictureStore::settled(const FileStamp& stamp) const
{
    // A change 0.4 s ago gives 400,000,000, below SettledNs, so it is unsettled; so is a change
    // time ahead of the clock, where the difference is negative.
    return clock_.nowNs() - stamp.changedNs >= SettledNs;
}

bool PictureStore::changedWithinASecond(const QString& path) const
{
    struct stat info {};
    return ::stat(fileNameBytes(path).constData(), &info) == 0 && !settled(stampOf(info));
}

Picture PictureStore::loadKeyed(const QString& path, QRgb key) const
{
    Picture picture = load(path);
    picture.image = withTransparentKey(picture.image, key);
    return picture;
}

// Runs the real load(), so it fills the caches, and a failure covered by the last-read image gives
// no line.
QStringList PictureStore::problems(const QStringList& paths) const
{
    QStringList lines;
    for (const QString& path : paths) {
        try {
            load(path);
        } catch (const PictureError& error) {
            lines << error.path + QStringLiteral(": ") + error.reason;
        }
    }
    return lines;
}

QImage withTransparentKey(const QImage& image, QRgb key)
{
    // In this format a scan line is an array of QRgb. Writing to it detaches the copy, so an image
    // kept in the store stays as decoded.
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
