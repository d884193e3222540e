#include "fixed_window.h"

#include <QEvent>
#include <QWidget>

namespace {

// Puts its window back in the normal state as soon as the window reports another.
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
                window->setWindowState(window->windowState() & ~refused);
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
