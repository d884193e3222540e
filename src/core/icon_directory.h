#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// An icon may list this many images; the game's own icons hold one or two.
inline constexpr int MaxIconImages = 64;
// The largest image side an icon's directory can give.
inline constexpr int MaxIconSide = 256;
// The most bytes one image may take: a 256x256 image needs well under a third of it,
// and more would only be chunks and padding for the decoder to wade through.
inline constexpr qint64 MaxIconImageBytes = 1024 * 1024;

// The picture an icon shows at 32x32: its 32x32 image, or else its largest one scaled
// pixel for pixel. Decodes that one image only, once every image the icon lists has
// passed the checks above; throws PictureError naming the path.
QImage decodeIcon(const QString& path, const QByteArray& bytes);
