#pragma once

#include "picture.h"
#include "picture_error.h"
#include "picture_file.h"
#include "platform.h"

#include <QHash>
#include <QRgb>
#include <QStringList>

// Gives the picture in a file as it is on disk at every call, so a picture changed,
// replaced, deleted or made unreadable shows, or fails, at its next use. Each file is
// opened once without blocking, must be a regular file of at most MaxFileBytes, and is
// decoded as the format its name says (.bmp or .ico), never by its content, with bounded
// work (bitmap_check.h and icon_directory.h give the limits): a bitmap of at most 4096
// pixels a side and a million in all; an icon listing at most 64 images of at most
// 256x256, each checked against its own header before one of them is decoded. An icon
// gives its 32x32 image, or else its largest one scaled to 32x32 pixel for pixel.
// A decoded picture is kept while one stat() on every call proves its file the same;
// only a file that had stood unchanged for a while when it was read is kept, since a
// change within the file system's timestamp tick could otherwise go unseen. A read that
// fails on a file changed within the last second (or held by a write lease), such as one
// caught truncated and half rewritten, gives the picture last read from it, once: the next
// load reads the file again, and only a failure then is thrown. A file never read whole
// before fails at once. Every "while" and "within" is by the clock given.
// Paths are texts from fileNameText().
class PictureStore {
public:
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    explicit PictureStore(const WallClock& clock = systemClock()) : clock_(clock) {}

    // Throws PictureError naming the full path and the reason.
    Picture load(const QString& path) const;
    // As load(), with every pixel of exactly the colour key made transparent.
    Picture loadKeyed(const QString& path, QRgb key) const;
    // One "path: reason" line for every path that load() would fail on.
    QStringList problems(const QStringList& paths) const;
    // Whether the file changed within the last second, so a failed read of it may have
    // caught it half written; false for a file that cannot be found.
    bool changedWithinASecond(const QString& path) const;

private:
    struct Kept {
        FileStamp stamp;
        QByteArray fileName;  // the path as the file system takes it
        QString name;  // the file's own name, as a picture carries it
        QImage image;
    };
    struct LastRead {
        QImage image;
        bool retried = false;  // shown in place of a failed read, which the next load repeats
    };
    const Kept* unchanged(const QString& path) const;
    void keep(const QString& path, const QString& name, const FileStamp& stamp, const QImage& image) const;
    QImage instead(const PictureError& error, const FileStamp& stamp) const;
    bool settled(const FileStamp& stamp) const;

    const WallClock& clock_;
    mutable QHash<QString, Kept> kept_;  // by path
    mutable QHash<QString, LastRead> lastRead_;  // by path
};

// The robot's bitmaps are drawn on this colour, which the game makes transparent.
inline constexpr QRgb RobotMaskColour = qRgb(192, 192, 192);

// The image with every pixel of exactly the colour key made transparent.
QImage withTransparentKey(const QImage& image, QRgb key);
