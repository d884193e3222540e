#pragma once

#include "frame_clock.h"

#include <QAccessible>
#include <QString>

#include <functional>
#include <memory>

class NotificationAccessible;
class QWidget;

// Whether assistive technology listens, and how it is told of an event: through Qt, unless
// a test listens in its place.
struct AssistiveTechnology {
    std::function<bool()> listening = &QAccessible::isActive;
    std::function<void(QAccessibleEvent*)> tell = &QAccessible::updateAccessibility;
};

// Says short phrases through a screen reader as a notification of the window, each held
// for HoldMs first so that a newer one sent meanwhile takes its place.
class Announcer {
public:
    static constexpr qint64 HoldMs = 100;

    explicit Announcer(QWidget* window, FrameClock* clock = nullptr, AssistiveTechnology reader = {});
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    void announce(const QString& phrase);

private:
    void send();

    std::unique_ptr<FrameClock> ownClock_;
    FrameClock& clock_;
    const AssistiveTechnology reader_;
    NotificationAccessible* notification_;  // owned by the accessibility cache, by id
    QAccessible::Id id_;
    QString held_;
};
