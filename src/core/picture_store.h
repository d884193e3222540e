#pragma once

#include "picture.h"

#include <QRgb>
#include <QStringList>

#include <stdexcept>

// A picture file that is missing or cannot be decoded.
class PictureError : public std::runtime_error {
public:
    PictureError(const QString& path, const QString& reason);
    QString path;
    QString reason;
};

// Reads picture files from disk on every call (no cache, so a picture swapped on disk
// shows, or fails, at its next use). Each file is opened once without blocking, must be
// a regular file of at most MaxFileBytes, and is decoded as the format its name says
// (.bmp or .ico), never by its content. An icon gives its 32x32 image, or else its
// largest one scaled to 32x32 pixel for pixel. Paths are texts from fileNameText().
class PictureStore {
public:
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    // Throws PictureError naming the full path and the reason.
    Picture load(const QString& path) const;
    // As load(), with every pixel of exactly the colour key made transparent.
    Picture loadKeyed(const QString& path, QRgb key) const;
    // One "path: reason" line for every path that load() would fail on.
    QStringList problems(const QStringList& paths) const;
};

// The robot's bitmaps are drawn on this colour, which the game makes transparent.
inline constexpr QRgb RobotMaskColour = qRgb(192, 192, 192);

// The image with every pixel of exactly the colour key made transparent.
QImage withTransparentKey(const QImage& image, QRgb key);
