#include "gauge.h"

#include <QStyleOptionSlider>

namespace {

// Rows around the handle and the groove that a style may still draw on, with a shadow
// or a glow.
constexpr int StyleMargin = 2;

} // namespace

Gauge::Gauge(QWidget* parent)
    : QSlider(Qt::Horizontal, parent),
      writer_(*this, [this](QPainter& painter, const QRect& area) { render(&painter, area.topLeft(), QRegion(area)); })
{
}

void Gauge::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    paintedHandle_ = subControl(QStyle::SC_SliderHandle);
}

void Gauge::sliderChange(SliderChange change)
{
    if (change != SliderValueChange || paintedHandle_.isEmpty()) {
        QSlider::sliderChange(change);
        return;
    }
    const QRect handle = subControl(QStyle::SC_SliderHandle);
    const QRect rows = (handle | subControl(QStyle::SC_SliderGroove)).adjusted(0, -StyleMargin, 0, StyleMargin);
    const QRect span = paintedHandle_ | handle;
    const QRect area = QRect(span.left(), rows.top(), span.width(), rows.height()) & rect();
    if (!writer_.write(area))
        update(area);
}

QRect Gauge::subControl(QStyle::SubControl part) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, part, this);
}
