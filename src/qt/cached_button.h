#pragma once

#include <QFont>
#include <QImage>
#include <QPushButton>
#include <QStyleOptionButton>

// A push button that runs its style only when its look changes. It keeps its last
// rendering, on a see-through ground, together with everything the style drew it from
// (caption, state with enabled, focus, pressed and hover, size, font, palette, style,
// device pixel ratio), and paints that again while all of it stays the same, so a
// picture passing behind the button costs a copy. Its corners are see-through, so the
// copy is laid over whatever is behind it, as the style's own drawing is. At a
// fractional ratio, where a copy could not fall on whole pixels, it draws as usual.
class CachedButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QString text;
        QStyle::State state;
        QStyleOptionButton::ButtonFeatures features;
        qint64 icon = 0;
        QSize iconSize;
        QSize size;
        QFont font;
        qint64 palette = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        const QStyle* style = nullptr;
        qreal ratio = 0;
        bool operator==(const Look&) const = default;
    };

    Look lookOf(const QStyleOptionButton& option, qreal ratio) const;
    void render(const QStyleOptionButton& option, qreal ratio);

    Look drawn_;
    QImage rendering_;
};
