#include "stage_view.h"

#include "keyboard_use.h"
#include "pixel_art.h"
#include "stage_accessible.h"
#include "stage_writer.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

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
    return {qRound(e.left / TwipsPerPixel), qRound(e.top / TwipsPerPixel),
            qRound(e.width / TwipsPerPixel), qRound(e.height / TwipsPerPixel)};
}

StageView::StageView(const Scene& scene, QColor background, QWidget* parent)
    : QWidget(parent), scene_(scene), background_(background), painted_(scene.elements())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&KeyboardUse::watcher(), &KeyboardUse::changed, this, [this] {
        if (hasFocus())
            update(focusFrameRect());
    });
}

StageView::~StageView() = default;

void StageView::sync()
{
    QRegion changed;
    const auto& now = scene_.elements();
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (drawn(now[i]) && looksDifferent(now[i], painted_[i])) {
            // Two places, not the span between: a falling object that wraps leaps the stage.
            changed += drawnArea(painted_[i]);
            changed += drawnArea(now[i]);
            painted_[i] = now[i];
        }
    }
    // Only a picture that moved, changed, came or went can change which ones the keyboard reaches.
    if (!changed.isEmpty())
        followKeyboardImages();
    changed &= rect();
    // Made at the first sync while shown, so that its queries to the server never hold up
    // the first frame.
    if (!writerAsked_ && isVisible()) {
        writer_ = straightStageWriter(*this);
        writerAsked_ = true;
    }
    // Painted now rather than from a posted update: the driver syncs once a frame at most,
    // and the event loop need not wake itself a second time for it.
    if (!changed.isEmpty() && !(writer_ && writer_->write(changed)))
        repaint(changed);
    announceStageChanges(*this);
}

void StageView::setDescription(const QString& image, const QString& text)
{
    if (descriptions_.value(image) == text)
        return;
    descriptions_.insert(image, text);
    announceStageChanges(*this);
}

void StageView::setFocusFrame(const QString& image)
{
    moveFocusFrame(image);
    announceStageChanges(*this);
}

void StageView::moveFocusFrame(const QString& image)
{
    update(focusFrameRect());
    focusFrame_ = image;
    update(focusFrameRect());
}

bool StageView::showsFocusFrame() const
{
    return hasFocus() && !focusFrame_.isEmpty() && KeyboardUse::watcher().inUse();
}

bool StageView::showsImage(const QString& image) const
{
    return onStage(scene_.at(image), size());
}

QRect StageView::focusFrameRect() const
{
    return focusFrame_.isEmpty() ? QRect() : drawnArea(scene_.at(focusFrame_));
}

// The image's place, with the focus frame around it when it is the framed one, so the
// frame moves with a walking pet.
QRect StageView::drawnArea(const Element& e) const
{
    const int out = e.name == focusFrame_ ? FocusFrameGap + FocusFrameWidth : 0;
    return pixelRect(e).adjusted(-out, -out, out, out);
}

void StageView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    frameOnFocus(event->reason());
    update(focusFrameRect());
    // Qt tells of the view's own focus once this returns; the framed picture is told after
    // it, so that a screen reader keeps the picture as the focus.
    QMetaObject::invokeMethod(this, [this] { announceStageChanges(*this); }, Qt::QueuedConnection);
}

void StageView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update(focusFrameRect());
    announceStageChanges(*this);
}

void StageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    announceStageChanges(*this);
}

void StageView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    announceStageChanges(*this);
}

void StageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A window whose picture could not be made has nothing to paint on.
    if (!painter.isActive())
        return;
    paintArea(painter, event->region());
}

void StageView::paintArea(QPainter& painter, const QRegion& region) const
{
    for (const QRect& part : region)
        painter.fillRect(part, background_);
    const auto& elements = scene_.elements();
    // The first element of the design is on top, so paint from the last one up.
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (drawn(*e) && region.intersects(pixelRect(*e)))
            paintElement(painter, *e);
    }
    if (showsFocusFrame()) {
        const QRect outer = focusFrameRect();
        const QRect inner = outer.adjusted(FocusFrameWidth, FocusFrameWidth, -FocusFrameWidth, -FocusFrameWidth);
        painter.setClipRegion(QRegion(outer).subtracted(inner));
        painter.fillRect(outer, Qt::black);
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
