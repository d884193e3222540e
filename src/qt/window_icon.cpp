#include "window_icon.h"

#include "scene/window_elements.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

namespace {

// The game's window icon from its built-in pixel art, offered at 16, 24, 32, 48, 64,
// 128 and 256 pixels, each size scaled nearest-neighbour so the art stays sharp.
QIcon gameIcon()
{
    const QImage art = builtIn(QStringLiteral("window_icon.xpm")).image;
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

// Watches the window until it is first shown, then its native window until its first
// expose; Qt paints the exposed frame before it turns to the icon, posted meanwhile. The
// icon is made at once: made after the first frame, it holds on to more memory.
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QWidget& window) : QObject(&window), window_(window), icon_(gameIcon())
    {
        window_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && window_.windowHandle()) {
            window_.removeEventFilter(this);
            window_.windowHandle()->installEventFilter(this);
        } else if (watched != &window_ && event->type() == QEvent::Expose) {
            QMetaObject::invokeMethod(&window_, [window = &window_, icon = icon_] { window->setWindowIcon(icon); },
                                      Qt::QueuedConnection);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    const QIcon icon_;
};

} // namespace

void giveGameIconAfterFirstFrame(QWidget& window)
{
    new IconAfterFirstFrame(window);
}
