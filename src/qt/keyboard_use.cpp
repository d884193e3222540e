/*
 * Watches presses through an event filter on the application and signals when they change between
 * key and mouse.
 */
#include "keyboard_use.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

KeyboardUse& KeyboardUse::watcher()
{
    // The application owns the watcher and deletes it; the QPointer then turns null, and a later
    // application gets a new one.
    static QPointer<KeyboardUse> watcher;
    if (!watcher)
        watcher = new KeyboardUse(QCoreApplication::instance());
    return *watcher;
}

KeyboardUse::KeyboardUse(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
}

bool KeyboardUse::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (const bool key = type == QEvent::KeyPress; key != inUse_) {
            inUse_ = key;
            emit changed();
        }
    }
    return false;
}
