// How the keyboard plays the images of a StageView: which of them take the focus
// frame, in what order, and the keys that press them.
#include "stage_view.h"

#include <QKeyEvent>

void StageView::setKeyboardImages(const QStringList& images)
{
    keyboardImages_ = images;
    followKeyboardImages();
}

QStringList StageView::keyboardImagesShown() const
{
    QStringList shown;
    for (const QString& image : keyboardImages_) {
        if (showsImage(image))
            shown << image;
    }
    return shown;
}

void StageView::followKeyboardImages()
{
    if (keyboardImages_.isEmpty())
        return;
    const QStringList shown = keyboardImagesShown();
    setFocusPolicy(shown.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    if (focusFrame_.isEmpty() || shown.contains(focusFrame_))
        return;
    // The framed image went: the frame goes on to the next one on screen, wrapping round.
    const qsizetype from = keyboardImages_.indexOf(focusFrame_);
    for (qsizetype step = 1; step < keyboardImages_.size(); ++step) {
        const QString& next = keyboardImages_[(from + step) % keyboardImages_.size()];
        if (shown.contains(next)) {
            moveFocusFrame(next);
            return;
        }
    }
    moveFocusFrame({});
    if (hasFocus())
        QWidget::focusNextPrevChild(true);
}

// Tab from outside comes to the first image on screen, Backtab to the last; any other
// way in keeps the framed image while it is on screen.
void StageView::frameOnFocus(Qt::FocusReason reason)
{
    const QStringList shown = keyboardImagesShown();
    if (shown.isEmpty())
        return;
    if (reason == Qt::TabFocusReason)
        moveFocusFrame(shown.front());
    else if (reason == Qt::BacktabFocusReason)
        moveFocusFrame(shown.back());
    else if (!shown.contains(focusFrame_))
        moveFocusFrame(shown.front());
}

bool StageView::focusNextPrevChild(bool next)
{
    const QStringList shown = keyboardImagesShown();
    const qsizetype at = shown.indexOf(focusFrame_);
    const qsizetype to = at + (next ? 1 : -1);
    if (at >= 0 && to >= 0 && to < shown.size()) {
        setFocusFrame(shown[to]);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void StageView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter) || !keyboardImagesShown().contains(focusFrame_)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        emit imageClicked(focusFrame_);
}
