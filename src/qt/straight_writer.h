#pragma once

#include <QRegion>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

// Puts areas of a widget on its window straight, past Qt's backing store and repaint,
// where the platform has a way to: write() puts nothing and says false where it cannot
// (no way on this platform, another widget over the area, a window not exposed, a scale
// other than 1), and the widget then repaints as usual. What it wrote is painted again
// through Qt when the window is exposed, so Qt's own copy never shows older pixels.
// The way is asked for at the first write while the widget is shown, so that its
// queries to the server never hold up the first frame.
class StraightWriter {
public:
    // Paints the widget within the rectangle (in the widget's coordinates) as a paint
    // event does, with a painter already clipped to it.
    using AreaPainter = std::function<void(QPainter&, const QRect&)>;

    // The platform's way of putting pixels on a window.
    class Way {
    public:
        virtual ~Way() = default;
        virtual bool write(const QRegion& area) = 0;
    };

    StraightWriter(QWidget& widget, AreaPainter paint);
    ~StraightWriter();
    bool write(const QRegion& area);

private:
    QWidget& widget_;
    AreaPainter paint_;
    std::unique_ptr<Way> way_;
    bool asked_ = false;
};
