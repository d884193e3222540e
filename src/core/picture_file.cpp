#include "picture_file.h"

#include "asset_dir.h"
#include "picture_error.h"
#include "picture_reasons.h"
#include "platform.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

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

// Everything left in the file, up to the limit; the buffer starts a byte larger than the
// size fstat() gave, so a file that grew since is noticed.
QByteArray readToEnd(const QString& path, int fd, qint64 size, qint64 maxBytes)
{
    QByteArray bytes(qsizetype(size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                throw PictureError(path, PictureReason::tooLarge(maxBytes));
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw PictureError(path, PictureReason::systemError(errno));
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

qint64 timespecNs(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

FileStamp stampOf(const struct stat& info)
{
    return {qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
            timespecNs(info.st_mtim), timespecNs(info.st_ctim)};
}

// O_NONBLOCK keeps a FIFO or device swapped in for the picture from stalling the open;
// the handle itself is then checked.
QByteArray readPictureFile(const QString& path, qint64 maxBytes, FileStamp& stamp, const WallClock& clock)
{
    const FileHandle file(::open(fileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd() < 0) {
        const int error = errno;
        // A write lease: its holder is writing the file now.
        if (error == EWOULDBLOCK)
            stamp.changedNs = clock.nowNs();
        throw PictureError(path, PictureReason::systemError(error));
    }
    struct stat info {};
    if (::fstat(file.fd(), &info) != 0)
        throw PictureError(path, PictureReason::systemError(errno));
    if (!S_ISREG(info.st_mode))
        throw PictureError(path, PictureReason::notARegularFile());
    stamp = stampOf(info);
    if (info.st_size > maxBytes)
        throw PictureError(path, PictureReason::tooLarge(maxBytes));
    return readToEnd(path, file.fd(), info.st_size, maxBytes);
}
