#include "cached_button.h"

#include "pixel_art.h"

#include <QEvent>
#include <QPainter>

void CachedButton::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A window whose picture could not be made has nothing to paint on.
    if (!painter.isActive())
        return;
    const QTransform toDevice = painter.deviceTransform();
    const qreal ratio = toDevice.m11();
    if (deviceScaleOf(toDevice) != DeviceScale::Whole) {
        painter.end();
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const Look look = lookOf(option, ratio);
    if (rendering_.isNull() || look != drawn_) {
        render(option, ratio);
        drawn_ = look;
    }
    // A rendering too large to be made is drawn by the style straight onto the window.
    if (rendering_.isNull()) {
        painter.end();
        QPushButton::paintEvent(event);
        return;
    }
    painter.drawImage(QPoint(0, 0), rendering_);
}

void CachedButton::changeEvent(QEvent* event)
{
    // A style sheet can change the look under the same style object.
    if (event->type() == QEvent::StyleChange)
        rendering_ = QImage();
    QPushButton::changeEvent(event);
}

CachedButton::Look CachedButton::lookOf(const QStyleOptionButton& option, qreal ratio) const
{
    return {option.text, option.state, option.features, option.icon.cacheKey(), option.iconSize, option.rect.size(),
            font(), palette().cacheKey(), option.direction, style(), ratio};
}

// Drawn as a button paints itself: a painter set up from the widget, then the style.
void CachedButton::render(const QStyleOptionButton& option, qreal ratio)
{
    rendering_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (rendering_.isNull())
        return;
    rendering_.setDevicePixelRatio(ratio);
    rendering_.fill(Qt::transparent);
    QPainter painter(&rendering_);
    painter.setPen(palette().color(foregroundRole()));
    painter.setBrush(palette().brush(backgroundRole()));
    painter.setFont(font());
    painter.setLayoutDirection(layoutDirection());
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}
