#include "picture_store.h"

#include "asset_dir.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PictureError::PictureError(const QString& path, const QString& reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()),
      path(path), reason(reason)
{
}

namespace {

// A file changed less than this long before it was read is read again at its next use.
constexpr qint64 SettledNs = 1'000'000'000;

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp stampOf(const struct stat& info)
{
    return {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
            nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// An open file descriptor, closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

PictureError tooLarge(const QString& path)
{
    return PictureError(path, QStringLiteral("larger than %1 bytes").arg(PictureStore::MaxFileBytes));
}

// Everything left in the file, up to the limit; the buffer starts a byte larger than the
// size fstat() gave, so a file that grew since is noticed.
QByteArray readToEnd(const QString& path, int fd, qint64 size)
{
    QByteArray bytes(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > PictureStore::MaxFileBytes)
                throw tooLarge(path);
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, PictureStore::MaxFileBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw PictureError(path, systemReason(errno));
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

// The whole file, read through one handle, and the stamp of the file read. O_NONBLOCK
// keeps a FIFO or device swapped in for the picture from stalling the open; the handle
// itself is then checked.
QByteArray readPictureFile(const QString& path, FileStamp& stamp)
{
    const FileHandle file(::open(fileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd() < 0)
        throw PictureError(path, systemReason(errno));
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        throw PictureError(path, systemReason(errno));
    if (!S_ISREG(info.st_mode))
        throw PictureError(path, QStringLiteral("not a regular file"));
    if (info.st_size > PictureStore::MaxFileBytes)
        throw tooLarge(path);
    stamp = stampOf(info);
    return readToEnd(path, file.fd(), info.st_size);
}

QByteArray formatFromName(const QString& path)
{
    if (path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive))
        return "bmp";
    if (path.endsWith(QStringLiteral(".ico"), Qt::CaseInsensitive))
        return "ico";
    return {};
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 littleEndian16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

PictureError truncated(const QString& path)
{
    return PictureError(path, QStringLiteral("truncated: the file is shorter than its header says"));
}

// What a bitmap's headers say about the file (an OS/2 12-byte header or a Windows one).
struct BitmapHeader {
    qint64 fileSize = 0;
    qint64 pixelsAt = 0;
    qint64 width = 0;
    qint64 height = 0;  // rows, whichever way they are stored
    int bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 imageSize = 0;
};

BitmapHeader readBitmapHeader(const QString& path, const QByteArray& bytes)
{
    constexpr qsizetype FileHeader = 14;
    if (bytes.size() < FileHeader + 12 || !bytes.startsWith("BM"))
        throw PictureError(path, QStringLiteral("not a BMP picture"));
    BitmapHeader header;
    header.fileSize = littleEndian32(bytes, 2);
    header.pixelsAt = littleEndian32(bytes, 10);
    if (littleEndian32(bytes, FileHeader) == 12) {
        header.width = littleEndian16(bytes, 18);
        header.height = littleEndian16(bytes, 20);
        header.bitsPerPixel = littleEndian16(bytes, 24);
        return header;
    }
    if (bytes.size() < FileHeader + 40)
        throw truncated(path);
    header.width = qint32(littleEndian32(bytes, 18));
    header.height = qAbs(qint64(qint32(littleEndian32(bytes, 22))));  // negative: stored top-down
    header.bitsPerPixel = littleEndian16(bytes, 28);
    header.compression = littleEndian32(bytes, 30);
    header.imageSize = littleEndian32(bytes, 34);
    return header;
}

// The pixel size a bitmap's header gives, after checking that the file holds every byte
// the header says it has. Qt would otherwise show a short file with rows it never read.
QSize checkedBitmapHeader(const QString& path, const QByteArray& bytes)
{
    const BitmapHeader header = readBitmapHeader(path, bytes);
    if (header.width <= 0 || header.height == 0)
        throw PictureError(path, QStringLiteral("the header gives no pixels (%1x%2)").arg(header.width).arg(header.height));
    constexpr quint32 Uncompressed = 0;
    constexpr quint32 BitFields = 3;
    const bool uncompressed = header.compression == Uncompressed || header.compression == BitFields;
    const qint64 rowBytes = (header.width * header.bitsPerPixel + 31) / 32 * 4;
    const qint64 pixelBytes = uncompressed ? rowBytes * header.height : header.imageSize;
    if (header.fileSize > bytes.size() || header.pixelsAt + pixelBytes > bytes.size())
        throw truncated(path);
    return QSize(int(header.width), int(header.height));
}

// An icon's directory: every image it lists must lie inside the file.
void checkIconDirectory(const QString& path, const QByteArray& bytes)
{
    constexpr qsizetype DirectoryHeader = 6;
    constexpr qsizetype EntrySize = 16;
    if (bytes.size() < DirectoryHeader || littleEndian16(bytes, 0) != 0 || littleEndian16(bytes, 2) != 1)
        throw PictureError(path, QStringLiteral("not an ICO picture"));
    const int count = littleEndian16(bytes, 4);
    if (count == 0)
        throw PictureError(path, QStringLiteral("the icon holds no image"));
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = DirectoryHeader + i * EntrySize;
        if (entry + EntrySize > bytes.size())
            throw truncated(path);
        const qint64 size = littleEndian32(bytes, entry + 8);
        const qint64 offset = littleEndian32(bytes, entry + 12);
        if (offset + size > bytes.size())
            throw truncated(path);
    }
}

QImage decodeBitmap(const QString& path, const QByteArray& bytes)
{
    const QSize headerSize = checkedBitmapHeader(path, bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError(path, reader.errorString());
    if (image.size() != headerSize)
        throw PictureError(path, QStringLiteral("decoded at %1x%2, but the header says %3x%4")
                                     .arg(image.width()).arg(image.height()).arg(headerSize.width()).arg(headerSize.height()));
    return image;
}

// Icons are shown at 32x32: the icon's own 32x32 image, or its largest one scaled
// with nearest-neighbour so the pixel art stays crisp.
QImage decodeIcon(const QString& path, const QByteArray& bytes)
{
    checkIconDirectory(path, bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "ico");
    reader.setAutoDetectImageFormat(false);
    const QSize shown(32, 32);
    QImage largest;
    for (int i = 0; i < reader.imageCount(); ++i) {
        if (!reader.jumpToImage(i))
            break;
        QImage image = reader.read();
        if (image.isNull())
            throw PictureError(path, reader.errorString());
        if (image.size() == shown)
            return image;
        if (largest.isNull() || qint64(image.width()) * image.height() > qint64(largest.width()) * largest.height())
            largest = image;
    }
    if (largest.isNull())
        throw PictureError(path, reader.errorString());
    return largest.scaled(shown, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

Picture PictureStore::load(const QString& path) const
{
    const QByteArray format = formatFromName(path);
    if (format.isEmpty())
        throw PictureError(path, QStringLiteral("not a .bmp or .ico name"));
    const QString name = path.section(u'/', -1);
    if (const QImage* same = unchanged(path))
        return {name, *same};
    FileStamp stamp;
    const QByteArray bytes = readPictureFile(path, stamp);
    if (bytes.isEmpty())
        throw PictureError(path, QStringLiteral("empty file"));
    const QImage image = format == "bmp" ? decodeBitmap(path, bytes) : decodeIcon(path, bytes);
    keep(path, stamp, image);
    return {name, image};
}

const QImage* PictureStore::unchanged(const QString& path) const
{
    const auto found = kept_.constFind(path);
    if (found == kept_.constEnd())
        return nullptr;
    struct stat info {};
    if (::stat(fileNameBytes(path).constData(), &info) != 0 || stampOf(info) != found->stamp)
        return nullptr;
    return &found->image;
}

void PictureStore::keep(const QString& path, const FileStamp& stamp, const QImage& image) const
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (nanoseconds(now) - stamp.changedNs >= SettledNs)
        kept_.insert(path, {stamp, image});
    else
        kept_.remove(path);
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
            lines << error.path + QStringLiteral(": ") + error.reason;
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
