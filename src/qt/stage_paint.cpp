#include "stage_paint.h"

#include "pixel_art.h"
#include "scene/scene.h"

#include <QPainter>

namespace {

// The focus frame: two pixels wide, two pixels clear of the picture.
constexpr int FocusFrameGap = 2;
constexpr int FocusFrameWidth = 2;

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
        // The outline's four sides filled, so that no clip can leave out a corner pixel.
        const QRect r = pixelRect(e);
        const QRegion outline = QRegion(r).subtracted(r.adjusted(1, 1, -1, -1));
        for (const QRect& side : outline)
            painter.fillRect(side, Qt::black);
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
    return pixelPlace(e);
}

QRect drawnArea(const Element& e, const QString& framed)
{
    const int out = e.name == framed ? FocusFrameGap + FocusFrameWidth : 0;
    return pixelRect(e).adjusted(-out, -out, out, out);
}

QRegion changedArea(std::vector<Element>& shown, const std::vector<Element>& now, const QString& framed)
{
    QRegion changed;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (drawn(now[i]) && looksDifferent(now[i], shown[i])) {
            // Two places, not the span between: a falling object that wraps leaps the stage.
            changed += drawnArea(shown[i], framed);
            changed += drawnArea(now[i], framed);
            shown[i] = now[i];
        }
    }
    return changed;
}

void paintStage(QPainter& painter, const std::vector<Element>& elements, QColor background, const QRegion& region)
{
    for (const QRect& part : region)
        painter.fillRect(part, background);
    // The first element of the design is on top, so paint from the last one up.
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (drawn(*e) && region.intersects(pixelRect(*e)))
            paintElement(painter, *e);
    }
}

void paintFocusFrame(QPainter& painter, const Element& framed)
{
    const QRect outer = drawnArea(framed, framed.name);
    const QRect inner = outer.adjusted(FocusFrameWidth, FocusFrameWidth, -FocusFrameWidth, -FocusFrameWidth);
    painter.setClipRegion(QRegion(outer).subtracted(inner));
    painter.fillRect(outer, Qt::black);
}
