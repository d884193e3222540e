/*
 * Counts an X server's bells over a connection of its own. The constructor asks for the bell
 * events, and heard() later drains the queue they gathered in; if a step of the setup fails,
 * ready() is false and the count stays 0.
 */
#include "x_bell.h"

// Last: Xlib's macros would clash with names in Qt's headers.
#include <X11/XKBlib.h>

struct XBellEar::Connection {
    Display* display = nullptr;
    int eventBase = -1;
};

XBellEar::XBellEar(const QString& display) : connection_(std::make_unique<Connection>())
{
    connection_->display = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection_->display)
        return;
    int opcode = 0;
    int eventBase = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(connection_->display, &opcode, &eventBase, &error, &major, &minor)
        && XkbSelectEvents(connection_->display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask)) {
        // Makes the server take in the request before the constructor returns, so that a bell rung
        // right afterwards counts.
        XSync(connection_->display, False);
        connection_->eventBase = eventBase;
    }
}

XBellEar::~XBellEar()
{
    if (connection_->display)
        XCloseDisplay(connection_->display);
}

bool XBellEar::ready() const
{
    return connection_->display && connection_->eventBase >= 0;
}

int XBellEar::heard()
{
    if (!ready())
        return heard_;
    // XPending keeps XNextEvent from blocking on an empty queue.
    while (XPending(connection_->display)) {
        XkbEvent event;
        XNextEvent(connection_->display, &event.core);
        if (event.type == connection_->eventBase && event.any.xkb_type == XkbBellNotify)
            ++heard_;
    }
    return heard_;
}
