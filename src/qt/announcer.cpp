/*
 * Delays a phrase briefly, then passes it to assistive technology. announce() stores it and asks
 * the clock for a wake; send() then gives it to the notification, which raises a show event.
 * Listening is checked at both ends, because it may stop during the wait.
 */
#include "announcer.h"

#include <QPointer>
#include <QWidget>

#include <utility>

// The notification: it has no QObject of its own, and says the last phrase sent as its name.
class NotificationAccessible : public QAccessibleInterface {
public:
    explicit NotificationAccessible(QWidget* window) : window_(window) {}

    void show(const QString& phrase, const AssistiveTechnology& reader)
    {
        // Set before the event goes out, since a reader may ask for the name while handling it.
        phrase_ = phrase;
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        reader.tell(&shown);
    }

    // window_ turns null when the widget is destroyed, which makes this object invalid.
    bool isValid() const override { return window_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? phrase_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QRect rect() const override { return {}; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = phrase_.isEmpty();
        return s;
    }

private:
    QPointer<QWidget> window_;
    QString phrase_;
};

// ownClock_ is declared ahead of clock_, so the reference can bind to it. A clock passed in must
// outlive the announcer, whose destructor still uses it.
Announcer::Announcer(QWidget* window, FrameClock* clock, AssistiveTechnology reader)
    : ownClock_(clock ? nullptr : std::make_unique<SteadyFrameClock>()), clock_(clock ? *clock : *ownClock_),
      reader_(std::move(reader)),
      notification_(new NotificationAccessible(window)), id_(QAccessible::registerAccessibleInterface(notification_))
{
}

// By id, since at the end of the program the cache may have deleted the notification first.
Announcer::~Announcer()
{
    // The pending wake captures this, so it is cancelled before the members go.
    clock_.cancelWake();
    QAccessible::deleteAccessibleInterface(id_);
}

void Announcer::announce(const QString& phrase)
{
    if (!reader_.listening())
        return;
    held_ = phrase;
    // A phrase at 1000 is due at 1100; another at 1060 overwrites held_ and is due at 1160.
    clock_.wakeAt(clock_.now() + HoldMs, [this] { send(); });
}

void Announcer::send()
{
    if (reader_.listening())
        notification_->show(held_, reader_);
    held_.clear();
}
