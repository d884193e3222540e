#include "fixed_window.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Puts its window back in the normal state once the event that brought another has been
// handled: a compositor then has the window's answer to its maximised state before the
// request to leave it, where the other order leaves the window in mutter's maximised place.
class NormalState : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto* window = static_cast<QWidget*>(watched);
            const Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
            if (window->windowState() & refused)
                QTimer::singleShot(0, window, [window, refused] { window->setWindowState(window->windowState() & ~refused); });
        }
        return false;
    }
};

} // namespace

void makeFixedWindow(QWidget* window, QSize size)
{
    window->setWindowFlags(window->windowType() | Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(size);
    window->installEventFilter(new NormalState(window));
}
