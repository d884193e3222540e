/*
 * Scales pictures either in the painter or beforehand, depending on the painter's full transform
 * to the device. Whole and unusual scales go to the painter with smoothing off. A fractional one
 * is resampled to a size in device pixels, then drawn through the inverse transform so that the
 * painter has no scaling left to do.
 */
#include "pixel_art.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

bool isWhole(qreal ratio)
{
    // The tolerance absorbs rounding in the transform: 2.005 counts as whole, 1.25 does not.
    return std::abs(ratio - std::round(ratio)) < 0.01;
}

int wholeMultipleCovering(int size, int pixels)
{
    // Division rounded up: 40 device pixels over a 32-pixel picture give 71 / 32 = 2. The divisor
    // must be above zero.
    return (size + pixels - 1) / pixels;
}

QImage sharpBilinear(const QImage& picture, QSize size)
{
    const int across = wholeMultipleCovering(size.width(), picture.width());
    const int down = wholeMultipleCovering(size.height(), picture.height());
    return picture
        .scaled(picture.width() * across, picture.height() * down, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

DeviceScale deviceScaleOf(const QTransform& toDevice)
{
    const qreal ratio = toDevice.m11();
    if (toDevice.m22() != ratio || toDevice.isRotating())
        return DeviceScale::Other;
    return isWhole(ratio) ? DeviceScale::Whole : DeviceScale::Fractional;
}

void drawPixelArt(QPainter& painter, const QRect& target, const QImage& picture)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QTransform toDevice = painter.deviceTransform();
    if (deviceScaleOf(toDevice) != DeviceScale::Fractional) {
        painter.drawImage(target, picture);
    } else {
        const QRectF exact = toDevice.mapRect(QRectF(target));
        const QRect device(qRound(exact.x()), qRound(exact.y()), qRound(exact.width()), qRound(exact.height()));
        // Mapped back exactly onto the device pixels, the prepared picture is copied 1:1;
        // one too large to be made is drawn straight from the picture.
        const QImage prepared = sharpBilinear(picture, device.size());
        if (prepared.isNull())
            painter.drawImage(target, picture);
        else
            painter.drawImage(toDevice.inverted().mapRect(QRectF(device)), prepared);
    }
    painter.restore();
}
