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
// shows at its next use) with Qt's decoders. An icon file gives its 32x32 image.
class PictureStore {
public:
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
