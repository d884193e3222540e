/*
 * Shows the menu's scene on a stage of its own and turns a chosen food or a closing into a call of
 * Form2's handler, run through QtDriver::dispatch. Mouse clicks arrive from the stage as
 * imageClicked; Tab and the arrows only move the stage's focus frame, which is also the sole
 * record of the focused food. Escape calls close() and so ends in closeEvent like the close box.
 */
#include "food_menu_window.h"

#include "caption_fit.h"
#include "fixed_window.h"
#include "qt_driver.h"
#include "stage_view.h"
#include "window_icon.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QWindow>

#include <algorithm>
#include <iterator>

namespace {

const QColor MenuColour(0, 192, 192);

// The foods in the order the keyboard visits them, left to right.
const QString Foods[] = {QStringLiteral("Image1"), QStringLiteral("Image2"), QStringLiteral("Image3")};

} // namespace

FoodMenuWindow::FoodMenuWindow(Game& game, QtDriver& driver, const QWidget* owner)
    : QWidget(nullptr, Qt::Dialog), game_(game), driver_(driver), stage_(new StageView(game.menuScene, MenuColour, this))
{
    setWindowTitle(QStringLiteral("Food"));
    giveGameIconAfterFirstFrame(*this);
    makeFixedWindow(this, (FoodMenuClientSize / TwipsPerPixel).toSize());
    // Transient (X11 writes that only for a dialog), and no child: a child window would
    // share the owner's focus and children.
    createWinId();
    // windowHandle() is null until the native window exists, so this has to follow createWinId().
    windowHandle()->setTransientParent(owner->windowHandle());
    stage_->setGeometry(rect());
    const Element& heading = game.menuScene.at(QStringLiteral("Label1"));
    auto* label = new QLabel(heading.caption, this);
    label->setObjectName(heading.name);
    label->setFont(*heading.font);
    label->setGeometry(pixelRect(heading));
    fitCaption(*label);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, MenuColour);
    label->setPalette(palette);
    // A label paints no background by default; without this the palette colour above would not
    // show.
    label->setAutoFillBackground(true);
    stage_->setKeyboardImages({std::begin(Foods), std::end(Foods)});
    connect(stage_, &StageView::imageClicked, this, &FoodMenuWindow::click);
}

void FoodMenuWindow::sync()
{
    stage_->sync();
}

void FoodMenuWindow::click(const QString& name)
{
    Form2& menu = game_.form2;
    if (name == u"Image1")
        driver_.dispatch([&menu] { menu.Image1_Click(); });
    else if (name == u"Image2")
        driver_.dispatch([&menu] { menu.Image2_Click(); });
    else if (name == u"Image3")
        driver_.dispatch([&menu] { menu.Image3_Click(); });
}

void FoodMenuWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    stage_->setFocusFrame(Foods[0]);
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
    const auto count = int(std::size(Foods));
    const auto at = int(std::find(std::begin(Foods), std::end(Foods), stage_->focusFrame()) - std::begin(Foods));
    // Adding count keeps the sum from going negative: Left on the first food gives (0 - 1 + 3) % 3
    // = 2, the last. If the frame is on none of the foods, at is 3 and counts as the first.
    stage_->setFocusFrame(Foods[(at + step + count) % count]);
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
