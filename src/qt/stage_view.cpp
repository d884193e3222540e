#include "stage_view.h"

#include "pixel_art.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

bool looksDifferent(const Element& a, const Element& b)
{
    return a.left != b.left || a.top != b.top || a.width != b.width || a.height != b.height
        || a.visible != b.visible || a.picture.image.cacheKey() != b.picture.image.cacheKey();
}

bool drawn(const Element& e)
{
    return e.kind == ElementKind::Image || e.kind == ElementKind::Shape || e.kind == ElementKind::Line;
}

void paintElement(QPainter& painter, const Element& e)
{
    if (e.kind == ElementKind::Shape) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(pixelRect(e).adjusted(0, 0, -1, -1));
    } else if (e.kind == ElementKind::Line) {
        painter.setPen(Qt::black);
        painter.drawLine(QPointF(e.left, e.top) / TwipsPerPixel,
                         QPointF(e.left + e.width, e.top + e.height) / TwipsPerPixel);
    } else if (e.visible && !e.picture.image.isNull()) {
        drawPixelArt(painter, pixelRect(e), e.picture.image);
    }
}

} // namespace

QRect pixelRect(const Element& e)
{
    if (e.kind == ElementKind::Line) {
        const QRectF span(QPointF(e.left, e.top) / TwipsPerPixel,
                          QPointF(e.left + e.width, e.top + e.height) / TwipsPerPixel);
        return span.normalized().toAlignedRect().adjusted(-1, -1, 1, 1);
    }
    return {qRound(e.left / TwipsPerPixel), qRound(e.top / TwipsPerPixel),
            qRound(e.width / TwipsPerPixel), qRound(e.height / TwipsPerPixel)};
}

StageView::StageView(const Scene& scene, QColor background, QWidget* parent)
    : QWidget(parent), scene_(scene), background_(background), painted_(scene.elements())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StageView::sync()
{
    const auto& now = scene_.elements();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (drawn(now[i]) && looksDifferent(now[i], painted_[i])) {
            update(pixelRect(painted_[i]) | pixelRect(now[i]));
            painted_[i] = now[i];
        }
    }
}

void StageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), background_);
    const auto& elements = scene_.elements();
    // The first element of the design is on top, so paint from the last one up.
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (drawn(*e) && pixelRect(*e).intersects(event->rect()))
            paintElement(painter, *e);
    }
}

void StageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = imageAt(event->position().toPoint());
}

void StageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QString pressed = std::exchange(pressed_, QString());
    if (!pressed.isEmpty() && imageAt(event->position().toPoint()) == pressed)
        emit imageClicked(pressed);
}

QString StageView::imageAt(QPoint point) const
{
    for (const Element& e : scene_.elements()) {
        if (e.kind == ElementKind::Image && e.visible && pixelRect(e).contains(point))
            return e.name;
    }
    return {};
}
