/*
 * Remembers where the handle was last painted, so that a new value repaints just the strip between
 * there and its new place.
 */
#include "gauge.h"

#include <QStyleOptionSlider>

Gauge::Gauge(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void Gauge::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    paintedHandle_ = handleRect();
}

void Gauge::sliderChange(SliderChange change)
{
    if (change != SliderValueChange || paintedHandle_.isEmpty()) {
        QSlider::sliderChange(change);
        return;
    }
    // With a 10 pixel handle moved from 40 to 60, this covers 40 to 69.
    const QRect span = paintedHandle_ | handleRect();
    update(span.left(), 0, span.width(), height());
}

QRect Gauge::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}
