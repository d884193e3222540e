#include "food_menu_window.h"

#include "caption_fit.h"
#include "fixed_window.h"
#include "qt_driver.h"
#include "qt_platform.h"
#include "stage_view.h"
#include "window_icon.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>

#include <algorithm>

namespace {

const QColor MenuColour(0, 192, 192);

// On Wayland a toplevel opens where the compositor likes, even in the screen's corner,
// and a popup where the protocol puts it: over the main window.
Qt::WindowType menuType()
{
    return onWayland() ? Qt::Popup : Qt::Dialog;
}

} // namespace

FoodMenuWindow::FoodMenuWindow(Game& game, QtDriver& driver, const QWidget* owner)
    : QWidget(nullptr, menuType()), owner_(*owner), game_(game), driver_(driver), stage_(new StageView(game.menuScene, MenuColour, this)),
      clicks_(game.form2.clicks()), foods_{game.form2.Image1.name, game.form2.Image2.name, game.form2.Image3.name}
{
    setWindowTitle(QStringLiteral("Food"));
    giveGameIconAfterFirstFrame(*this);
    makeFixedWindow(this, (FoodMenuClientSize / TwipsPerPixel).toSize());
    // Transient (X11 writes that only for a dialog), and no child: a child window would
    // share the owner's focus and children.
    createWinId();
    windowHandle()->setTransientParent(owner->windowHandle());
    stage_->setGeometry(rect());
    const Element& heading = game.form2.Label1;
    auto* label = new QLabel(heading.caption, this);
    label->setObjectName(heading.name);
    label->setFont(*heading.font);
    label->setGeometry(pixelRect(heading));
    fitCaption(*label);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, MenuColour);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    stage_->setKeyboardImages(foods_);
    connect(stage_, &StageView::imageClicked, this, &FoodMenuWindow::click);
}

void FoodMenuWindow::place(QPoint frame)
{
    // A window manager frames a toplevel only once it shows, so what Qt can place is its
    // client area, inside a frame taken to be its owner's.
    const QPoint ownerFrameToClient = owner_.geometry().topLeft() - owner_.frameGeometry().topLeft();
    const QPoint client = windowType() == Qt::Popup ? owner_.geometry().center() - rect().center() : frame + ownerFrameToClient;
    setGeometry(QRect(client, size()));
}

void FoodMenuWindow::sync()
{
    stage_->sync();
}

void FoodMenuWindow::click(const QString& name)
{
    if (const auto* handler = clickHandler(clicks_, name))
        driver_.dispatch(*handler);
}

void FoodMenuWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    stage_->setFocusFrame(foods_.first());
    stage_->setFocus();
}

bool FoodMenuWindow::focusNextPrevChild(bool next)
{
    // True tells Qt that the focus move is done, so the widget focus stays on the stage.
    moveFocus(next ? 1 : -1);
    return true;
}

void FoodMenuWindow::moveFocus(int step)
{
    const auto count = int(foods_.size());
    const auto at = int(std::find(foods_.begin(), foods_.end(), stage_->focusFrame()) - foods_.begin());
    stage_->setFocusFrame(foods_[(at + step + count) % count]);
}

void FoodMenuWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        moveFocus(-1);
        break;
    case Qt::Key_Right:
        moveFocus(1);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FoodMenuWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    Form2& menu = game_.form2;
    // Runs while the window is still inside its own close event, and the sync that follows may
    // drop the menu.
    driver_.dispatch([&menu] { menu.closedByCloseBox(); });
}
