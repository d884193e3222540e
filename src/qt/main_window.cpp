#include "main_window.h"

#include "day_news.h"
#include "fixed_window.h"
#include "food_menu_window.h"
#include "game_keys.h"
#include "qt_driver.h"
#include "qt_platform.h"
#include "stage_accessible.h"
#include "stage_view.h"
#include "window_controls.h"
#include "window_icon.h"

#include <QCloseEvent>
#include <QScreen>

namespace {

const QSize ClientSize(547, 455);
const QColor Teal(0, 128, 128);

} // namespace

MainWindow::MainWindow(Game& game, QtDriver& driver)
    : game_(game), driver_(driver), stage_(new StageView(game.scene, Teal, this)), clicks_(game.form1.clicks())
{
    installStageAccessibility();
    setWindowTitle(QStringLiteral("Pilemo"));
    giveGameIconAfterFirstFrame(*this);
    makeFixedWindow(this, ClientSize);
    stage_->setGeometry(rect());
    const Form1& form = game.form1;
    stage_->setKeyboardImages({form.Image1.name, form.Image4.name, form.Image5.name, form.Image6.name});
    connect(stage_, &StageView::imageClicked, this, &MainWindow::click);
    connect(&driver_, &QtDriver::sceneChanged, this, &MainWindow::sync);
    controls_ = std::make_unique<WindowControls>(*this, game.scene, *stage_, [this](const QString& name) { click(name); });
    new GameKeys(*this, game, driver, [this] { click(game_.form1.Command1.name); });
    new DayNews(game_, driver_, this);
    sync();
}

MainWindow::~MainWindow()
{
    // The menu has no parent widget that would delete it. If it is already gone, the QPointer is
    // null and this does nothing.
    delete menu_;
}

void MainWindow::click(const QString& name)
{
    if (const auto* handler = clickHandler(clicks_, name))
        driver_.dispatch(*handler);
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new desktop font: every caption starts again from it.
    if (event->type() == QEvent::FontChange && controls_)
        controls_->refitCaptions();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    quitTheGame();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A move can bring the window onto another screen, with another refresh rate and free area.
    driver_.setRefreshRate(screen()->refreshRate());
    tellPlace();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    driver_.setRefreshRate(screen()->refreshRate());
    tellPlace();
}

void MainWindow::tellPlace()
{
    const QRect frame = frameGeometry();
    game_.scene.outerGeometry = QRectF(frame.topLeft() * TwipsPerPixel, frame.size() * TwipsPerPixel);
    const QRect available = screen()->availableGeometry();
    game_.scene.availableScreen = QRectF(available.topLeft() * TwipsPerPixel, available.size() * TwipsPerPixel);
}

// Only what the game changed reaches a widget: an unchanged step costs nothing here.
void MainWindow::sync()
{
    std::pair described{game_.shared.PetState, game_.shared.FoodKind};
    if (described != described_) {
        stage_->setDescription(game_.form1.Image1.name, petActivity(described.first, described.second));
        described_ = std::move(described);
    }
    stage_->sync();
    // Play time greys out every button while the arrow keys steer the pet: the focus goes to
    // the pet before the buttons grey out, so that it never falls to a gauge whose every
    // new value a screen reader would read out, and comes back to the play button with them.
    const bool greyed = !game_.form1.B_play.enabled;
    if (greyed && !buttonsGreyed_)
        focusThePet();
    controls_->sync();
    if (!greyed && buttonsGreyed_)
        giveBackThePlayFocus();
    buttonsGreyed_ = greyed;
    syncFoodMenu();
}

void MainWindow::focusThePet()
{
    stage_->setFocusFrame(game_.form1.Image1.name);
    stage_->setFocus(Qt::OtherFocusReason);
}

// Only from where the game put it: a focus the player moved in play time stays theirs.
void MainWindow::giveBackThePlayFocus()
{
    if (focusWidget() == stage_ && stage_->focusFrame() == game_.form1.Image1.name)
        findChild<QWidget*>(game_.form1.B_play.name)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::syncFoodMenu()
{
    const MenuWindow wanted = game_.form2.window;
    const bool wasShown = menu_ && menu_->isVisible();
    if (wanted == MenuWindow::NotCreated) {
        if (menu_)
            menu_->deleteLater();
        menu_ = nullptr;
    } else {
        if (!menu_) {
            menu_ = new FoodMenuWindow(game_, driver_, this);
            menu_->place((game_.menuScene.outerGeometry.topLeft() / TwipsPerPixel).toPoint());
        }
        menu_->sync();
        menu_->setVisible(wanted == MenuWindow::Shown);
    }
    // The keyboard goes with the menu while it shows, and comes back when it goes.
    if (!wasShown && wanted == MenuWindow::Shown)
        menu_->activateWindow();
    if (wasShown && wanted != MenuWindow::Shown)
        activateWindow();
}
