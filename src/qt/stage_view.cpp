#include "stage_view.h"

#include "keyboard_use.h"
#include "stage_accessible.h"
#include "stage_writer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

StageView::StageView(const Scene& scene, QColor background, QWidget* parent)
    : QWidget(parent), scene_(scene), background_(background), painted_(scene.elements()),
      keyboard_([this](const QString& image) { return showsImage(image); })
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
    QRegion changed = changedArea(painted_, scene_.elements(), focusFrame_);
    // Only a picture that moved, changed, came or went can change which ones the keyboard reaches.
    if (!changed.isEmpty())
        followKeyboardImages();
    changed &= rect();
    // Made at the first sync while shown, so that its queries to the server never hold up
    // the first frame.
    if (!writerAsked_ && isVisible()) {
        writer_ = straightStageWriter(*this, [this](QPainter& painter, const QRegion& region) { paintArea(painter, region); });
        writerAsked_ = true;
    }
    // Where Qt paints, through the update it posts rather than at once, so that what the
    // rest of the window changed in the same tick (the gauges, the buttons) goes to the
    // screen in the same frame: on Wayland each frame costs a buffer, its copy and the
    // compositor's events. The driver syncs once a frame at most, and Qt paints the posted
    // update before the event loop sleeps again.
    if (!changed.isEmpty() && !(writer_ && writer_->write(changed)))
        update(changed);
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
    return focusFrame_.isEmpty() ? QRect() : drawnArea(scene_.at(focusFrame_), focusFrame_);
}

void StageView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const QString framed = keyboard_.framedOnFocus(event->reason(), focusFrame_);
    if (framed != focusFrame_)
        moveFocusFrame(framed);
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
    paintStage(painter, scene_.elements(), background_, region);
    if (showsFocusFrame())
        paintFocusFrame(painter, scene_.at(focusFrame_));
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

void StageView::setKeyboardImages(const QStringList& images)
{
    keyboard_.setImages(images);
    followKeyboardImages();
}

void StageView::followKeyboardImages()
{
    if (!keyboard_.hasImages())
        return;
    const QStringList shown = keyboard_.shown();
    setFocusPolicy(shown.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    if (focusFrame_.isEmpty() || shown.contains(focusFrame_))
        return;
    const QString next = keyboard_.after(focusFrame_);
    moveFocusFrame(next);
    if (next.isEmpty() && hasFocus())
        QWidget::focusNextPrevChild(true);
}

bool StageView::focusNextPrevChild(bool next)
{
    const QString to = keyboard_.neighbour(focusFrame_, next);
    if (to.isEmpty())
        return QWidget::focusNextPrevChild(next);
    setFocusFrame(to);
    return true;
}

void StageView::keyPressEvent(QKeyEvent* event)
{
    if (!keyboard_.presses(event->key(), focusFrame_)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        emit imageClicked(focusFrame_);
}
