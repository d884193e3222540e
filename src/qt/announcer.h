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

// Says short phrases through a screen reader, whatever holds the keyboard focus: an
// accessible object of the window with the notification role, on no screen and in no
// list of children, takes the phrase as its name and is shown. A phrase is held for
// HoldMs first, and one announced meanwhile takes its place and is held afresh: a screen
// reader speaks only the later of two notifications that come close together, so no two
// are sent closer than that. Nothing is held or sent while no assistive technology
// listens. Time is read from the given clock, or from the wall clock.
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
