#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

class WallClock;

// What the file system tells of a file, enough to know it is still the file once read.
struct FileStamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const struct stat& info);

// The whole file, read through one handle opened without blocking, and the stamp of the
// file read. Throws PictureError unless it is a regular file of at most maxBytes; the
// stamp is then that of the regular file found, if any, and where a write lease held the
// open back, its change time is the clock's now.
QByteArray readPictureFile(const QString& path, qint64 maxBytes, FileStamp& stamp, const WallClock& clock);
