#include "stage_writer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

template <typename Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

bool isRgb32Visual(const xcb_setup_t* setup, xcb_visualid_t visual)
{
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth)) {
            for (auto type = xcb_depth_visuals_iterator(depth.data); type.rem; xcb_visualtype_next(&type)) {
                if (type.data->visual_id == visual)
                    return type.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && type.data->red_mask == 0xff0000
                        && type.data->green_mask == 0xff00 && type.data->blue_mask == 0xff;
            }
        }
    }
    return false;
}

// Whether the window takes Qt's RGB32 rows as they are: depth 24 in 32 bits a pixel,
// rows padded to 32 bits, low byte first, red, green and blue in the low three bytes.
bool takesRgb32(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool format = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        format = format || (it.data->depth == 24 && it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32);
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return format && geometry && attributes && geometry->depth == 24 && isRgb32Visual(setup, attributes->visual);
}

class X11StageWriter : public QObject, public StageWriter {
public:
    X11StageWriter(QWidget& stage, StagePaint paint, xcb_connection_t* connection, xcb_window_t window)
        : stage_(stage), paint_(std::move(paint)), connection_(connection), window_(window), gc_(xcb_generate_id(connection)),
          // The PutImage request's own 24 bytes come out of the server's longest request.
          maxBytes_(qint64(xcb_get_maximum_request_length(connection)) * 4 - 24)
    {
        xcb_create_gc(connection_, gc_, window_, 0, nullptr);
        stage_.window()->windowHandle()->installEventFilter(this);
    }
    ~X11StageWriter() override { xcb_free_gc(connection_, gc_); }

    bool write(const QRegion& area) override
    {
        // A window made anew (Qt does so when its flags change) is no longer the one known.
        const QWindow* handle = stage_.window()->windowHandle();
        const QPoint offset = stage_.mapTo(stage_.window(), QPoint());
        if (!handle || !handle->isExposed() || stage_.window()->internalWinId() != window_
            || stage_.devicePixelRatioF() != 1.0 || covered(area, offset))
            return false;
        for (const QRect& rect : area) {
            if (qint64(rect.width()) * rect.height() * 4 > maxBytes_)
                return false;
        }
        for (const QRect& rect : area) {
            const QByteArray& pixels = paintedArea(rect);
            xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, rect.width(), rect.height(),
                          qint16(rect.x() + offset.x()), qint16(rect.y() + offset.y()), 0, 24,
                          quint32(pixels.size()), reinterpret_cast<const uint8_t*>(pixels.constData()));
        }
        xcb_flush(connection_);
        written_ |= area.boundingRect();
        return true;
    }

protected:
    // An expose shows Qt's copy of the window: the areas written past it are painted
    // into it first.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !written_.isEmpty())
            stage_.repaint(std::exchange(written_, QRect()));
        return false;
    }

private:
    // The stage within the rectangle, painted as on the whole window: lines and frames that
    // run past its edges are cut by a clip, as a paint event's are, not by the image's edge.
    // Its rows, one after the other, as PutImage takes them.
    const QByteArray& paintedArea(const QRect& rect)
    {
        const QRect around = rect.adjusted(-Margin, -Margin, Margin, Margin);
        // The small areas of a step share one image, which keeps its paint engine; a larger
        // one gets an image of its own.
        QImage own;
        QImage* image = &canvas_;
        if (around.width() > CanvasSide || around.height() > CanvasSide) {
            own = QImage(around.size(), QImage::Format_RGB32);
            image = &own;
        } else if (canvas_.isNull()) {
            canvas_ = QImage(CanvasSide, CanvasSide, QImage::Format_RGB32);
        }
        {
            QPainter painter(image);
            painter.translate(-around.topLeft());
            painter.setClipRect(rect);
            paint_(painter, QRegion(rect));
        }
        const qsizetype rowBytes = qsizetype(rect.width()) * 4;
        rows_.resize(rowBytes * rect.height());
        for (int y = 0; y < rect.height(); ++y)
            std::memcpy(rows_.data() + y * rowBytes, image->constScanLine(Margin + y) + Margin * 4, rowBytes);
        return rows_;
    }

    // Whether a widget stacked above the stage, or above a widget it lies in, covers any of
    // the area (at the stage's offset in the window). A widget within another never reaches
    // past it, so the widgets beside the stage and its parents are enough.
    bool covered(const QRegion& area, QPoint offset) const
    {
        const QWidget* window = stage_.window();
        for (const QWidget* below = &stage_; below != window; below = below->parentWidget()) {
            const QWidget* parent = below->parentWidget();
            const QPoint parentOffset = parent->mapTo(window, QPoint()) - offset;
            const QObjectList& stack = parent->children();
            for (qsizetype i = stack.indexOf(below) + 1; i < stack.size(); ++i) {
                if (!stack[i]->isWidgetType())
                    continue;
                const auto* widget = static_cast<const QWidget*>(stack[i]);
                if (!widget->isWindow() && widget->isVisible()
                    && area.intersects(widget->geometry().translated(parentOffset)))
                    return true;
            }
        }
        return false;
    }

    static constexpr int Margin = 2;  // pixels painted around an area and left out
    static constexpr int CanvasSide = 128;  // the shared image's side, with the margins
    QWidget& stage_;
    const StagePaint paint_;
    xcb_connection_t* const connection_;
    const xcb_window_t window_;
    const xcb_gcontext_t gc_;
    const qint64 maxBytes_;
    QRect written_;  // around every area written since the last expose
    QImage canvas_;
    QByteArray rows_;
};

} // namespace

std::unique_ptr<StageWriter> straightStageWriter(QWidget& stage, StagePaint paint)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || QGuiApplication::platformName() != u"xcb" || !stage.window()->windowHandle())
        return nullptr;
    const auto window = xcb_window_t(stage.window()->winId());
    if (!takesRgb32(connection, window))
        return nullptr;
    return std::make_unique<X11StageWriter>(stage, std::move(paint), connection, window);
}
