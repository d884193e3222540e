/*
 * Presents the stage to assistive technology as a pane with one child for each spoken image, of
 * which only those on screen are counted, indexed or hit. The factory makes the pane, which
 * registers its children; each child reads its state live from the view and the scene. For
 * changes, the pane compares each child with a snapshot of what was last told and sends events for
 * the differences. The lists of children, ids and snapshots are filled together, and children and
 * snapshots are matched by index.
 */
#include "stage_accessible.h"

#include "stage_view.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The view's own visibility counts too, so hiding the stage makes its pictures leave for a screen
// reader as well.
bool onScreen(const StageView& view, const Element& e)
{
    return view.isVisible() && view.showsImage(e.name);
}

// One picture of the stage; it has no QObject of its own and lives as long as the stage's interface.
class StageImageAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    StageImageAccessible(StageView* view, const SpokenImage& image) : view_(view), image_(image) {}

    bool shown() const { return view_ && onScreen(*view_, element()); }
    bool focusable() const { return image_.pressable && view_ && view_->focusPolicy() != Qt::NoFocus; }
    // Widget focus sits on the view as a whole; the focus frame decides which picture a screen
    // reader hears as focused.
    bool focused() const
    {
        return focusable() && shown() && view_->hasFocus() && view_->focusFrame() == image_.element;
    }

    // What a screen reader was last told of the image.
    struct Said {
        bool shown = false;
        QString name;
        QString description;
        bool focused = false;
    };
    Said said() const { return {shown(), text(QAccessible::Name), text(QAccessible::Description), focused()}; }

    bool isValid() const override { return view_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return image_.pressable ? QAccessible::Button : QAccessible::Graphic; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return view_ ? view_->description(image_.element) : QString();
        return t == QAccessible::Name ? image_.name : QString();
    }

    // In global screen coordinates, as accessibility clients expect. The view must still exist
    // here, since its position and its scene are both read.
    QRect rect() const override
    {
        const QRect place = pixelRect(element());
        return {view_->mapToGlobal(place.topLeft()), place.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !shown();
        s.focusable = focusable();
        s.focused = focused();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Only a pressable image hands out the action interface, in step with its button role; a
        // plain graphic offers nothing to press.
        return type == QAccessible::ActionInterface && image_.pressable ? static_cast<QAccessibleActionInterface*>(this)
                                                                          : nullptr;
    }

    QStringList actionNames() const override { return shown() ? QStringList{pressAction()} : QStringList{}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void doAction(const QString& action) override
    {
        // The same path as a mouse click on the picture.
        if (action == pressAction() && shown())
            emit view_->imageClicked(element().name);
    }

private:
    const Element& element() const { return view_->scene().at(image_.element); }

    // Turns null when the view is destroyed, which makes the interface invalid and the picture
    // neither shown nor focusable.
    QPointer<StageView> view_;
    // Refers to the scene's own entry, which must stay in place as long as this interface exists.
    const SpokenImage& image_;
};

class StageAccessible : public QAccessibleWidget {
public:
    explicit StageAccessible(StageView* view) : QAccessibleWidget(view, QAccessible::Pane)
    {
        // Registering gives each child an id, needed because it has no QObject to be found by. The
        // first snapshot is taken here, so announce reports only what changes afterwards.
        for (const SpokenImage& image : view->scene().spokenImages) {
            auto* child = new StageImageAccessible(view, image);
            ids_.push_back(QAccessible::registerAccessibleInterface(child));
            children_.push_back(child);
            said_.push_back(child->said());
        }
    }

    // By id, since at the end of the program the cache may have deleted the children first.
    ~StageAccessible() override
    {
        for (const QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(shownChildren().size()); }
    // Indexes count shown children only and shift as pictures come and go: with the second of
    // three hidden, index 1 is the third. An index out of range gives null.
    QAccessibleInterface* child(int index) const override
    {
        const auto shown = shownChildren();
        return index >= 0 && index < int(shown.size()) ? shown[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto shown = shownChildren();
        const auto found = std::find(shown.begin(), shown.end(), child);
        return found == shown.end() ? -1 : int(found - shown.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Where pictures overlap, the first in the scene's spoken order is the one hit.
        for (StageImageAccessible* child : shownChildren()) {
            if (child->rect().contains(x, y))
                return child;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        for (StageImageAccessible* child : children_) {
            if (child->focused())
                return child;
        }
        return nullptr;
    }

    void announce()
    {
        for (std::size_t i = 0; i < children_.size(); ++i) {
            StageImageAccessible* child = children_[i];
            const StageImageAccessible::Said now = child->said();
            // The snapshot is replaced before any event goes out, and for hidden pictures too, so
            // a change told of while a picture is away is not repeated when it returns.
            const StageImageAccessible::Said before = std::exchange(said_[i], now);
            if (now.shown != before.shown)
                send(child, now.shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
            // A picture that is off the stage gets at most the hide event; its name, description
            // and focus are of no use to a listener.
            if (!now.shown)
                continue;
            if (now.name != before.name)
                send(child, QAccessible::NameChanged);
            if (now.description != before.description)
                send(child, QAccessible::DescriptionChanged);
            // Only gaining the focus is told. A picture that appears already framed gets its show
            // event first, then this one.
            if (now.focused && !before.focused)
                send(child, QAccessible::Focus);
        }
    }

private:
    static void send(QAccessibleInterface* child, QAccessible::Event type)
    {
        QAccessibleEvent event(child, type);
        QAccessible::updateAccessibility(&event);
    }

    std::vector<StageImageAccessible*> shownChildren() const
    {
        std::vector<StageImageAccessible*> shown;
        for (StageImageAccessible* child : children_) {
            if (child->shown())
                shown.push_back(child);
        }
        return shown;
    }

    std::vector<StageImageAccessible*> children_;
    std::vector<QAccessible::Id> ids_;
    std::vector<StageImageAccessible::Said> said_;  // by child
};

// Qt offers an object under its class name and then those of its base classes; null leaves the
// object to the other factories.
QAccessibleInterface* stageAccessibleFactory(const QString& className, QObject* object)
{
    if (auto* view = qobject_cast<StageView*>(object))
        return new StageAccessible(view);
    // The game's main window is a plain widget, which would otherwise pass for a filler.
    if (className == u"MainWindow" && object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void installStageAccessibility()
{
    // Needed before the stage's interface is first asked for, since Qt keeps the interface it made
    // for an object.
    QAccessible::installFactory(stageAccessibleFactory);
}

void announceStageChanges(StageView& view)
{
    // With no assistive technology listening, the query below would build the pane and its
    // children for nothing. Once there is a listener, the first query builds them with fresh
    // snapshots, so that call finds no differences to send.
    if (!QAccessible::isActive())
        return;
    if (auto* stage = dynamic_cast<StageAccessible*>(QAccessible::queryAccessibleInterface(&view)))
        stage->announce();
}
