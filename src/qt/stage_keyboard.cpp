/*
 * Works out where the focus frame goes from the images in visiting order and a callback that tells
 * which are on screen. It does not store the framed image: callers pass its name in and act on the
 * answer, where an empty name means none.
 */
#include "stage_keyboard.h"

QStringList StageKeyboard::shown() const
{
    QStringList shown;
    for (const QString& image : images_) {
        if (shows_(image))
            shown << image;
    }
    return shown;
}

QString StageKeyboard::after(const QString& framed) const
{
    const QStringList shown = this->shown();
    const qsizetype from = images_.indexOf(framed);
    // With A, B, C and D set and C framed, D, A and B are tried in that order, never C itself.
    for (qsizetype step = 1; step < images_.size(); ++step) {
        const QString& next = images_[(from + step) % images_.size()];
        if (shown.contains(next))
            return next;
    }
    return {};
}

QString StageKeyboard::framedOnFocus(Qt::FocusReason reason, const QString& framed) const
{
    const QStringList shown = this->shown();
    if (shown.isEmpty())
        return framed;
    if (reason == Qt::TabFocusReason)
        return shown.front();
    if (reason == Qt::BacktabFocusReason)
        return shown.back();
    return shown.contains(framed) ? framed : shown.front();
}

QString StageKeyboard::neighbour(const QString& framed, bool next) const
{
    const QStringList shown = this->shown();
    const qsizetype at = shown.indexOf(framed);
    const qsizetype to = at + (next ? 1 : -1);
    // A framed image that is not shown has no neighbour, though its index of -1 plus 1 would point
    // at the first.
    return at >= 0 && to >= 0 && to < shown.size() ? shown[to] : QString();
}

bool StageKeyboard::presses(int key, const QString& framed) const
{
    return (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && shown().contains(framed);
}
