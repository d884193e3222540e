#include "main_window.h"

#include "cached_button.h"
#include "caption_fit.h"
#include "day_news.h"
#include "fixed_window.h"
#include "food_menu_window.h"
#include "scene/window_elements.h"
#include "qt_driver.h"
#include "stage_accessible.h"
#include "stage_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSlider>

#include <algorithm>
#include <utility>

namespace {

const QSize ClientSize(547, 455);
const QColor Teal(0, 128, 128);

// The key codes the game's key handler knows the arrow keys by.
qint16 gameKeyCode(int qtKey)
{
    return qtKey == Qt::Key_Left ? 37 : 39;
}

} // namespace

MainWindow::MainWindow(Game& game, QtDriver& driver)
    : game_(game), driver_(driver), stage_(new StageView(game.scene, Teal, this)), clickHandlers_(clickHandlers())
{
    installStageAccessibility();
    setWindowTitle(QStringLiteral("Pilemo"));
    setWindowIcon(QIcon(QPixmap::fromImage(builtIn(QStringLiteral("window_icon.xpm")).image)));
    makeFixedWindow(this, ClientSize);
    stage_->setGeometry(rect());
    connect(stage_, &StageView::imageClicked, this, &MainWindow::click);
    connect(&driver_, &QtDriver::sceneChanged, this, &MainWindow::sync);
    new DayNews(game_, driver_, this);
    createWidgets();
    qApp->installEventFilter(this);
    createQuitKeys();
    sync();
}

void MainWindow::createQuitKeys()
{
    // The desktop's quit keys, and Ctrl+Q also where the desktop names none (a Windows-like key scheme).
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q); !keys.contains(ctrlQ))
        keys << ctrlQ;
    auto* quit = new QShortcut(this);
    quit->setKeys(keys);
    // In the food menu too; the handler runs even while the exit button is greyed out.
    quit->setContext(Qt::ApplicationShortcut);
    connect(quit, &QShortcut::activated, this, [this] { click(QStringLiteral("Command1")); });
}

MainWindow::~MainWindow()
{
    delete menu_;
}

void MainWindow::createWidgets()
{
    std::vector<const Element*> byTabIndex;
    for (const Element& e : game_.scene.elements()) {
        if (e.tabIndex >= 0)
            byTabIndex.push_back(&e);
    }
    std::sort(byTabIndex.begin(), byTabIndex.end(),
              [](const Element* a, const Element* b) { return a->tabIndex < b->tabIndex; });
    QWidget* first = nullptr;
    QWidget* previous = nullptr;
    for (const Element* e : byTabIndex) {
        QWidget* widget = createWidget(*e);
        widget->setGeometry(pixelRect(*e));
        fitCaption(*widget);
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        else
            first = widget;
        previous = widget;
    }
    // The focus starts on the lowest TabIndex that can take it: the die button.
    first->setFocus();
    // Each gauge is known by the heading above it, and says its value in words with it.
    for (const auto& [headingName, gaugeName] : {std::pair{"Label2", "Slider1"}, std::pair{"Label1", "Slider2"}}) {
        auto* heading = findChild<QLabel*>(QLatin1String(headingName));
        auto* gauge = findChild<QSlider*>(QLatin1String(gaugeName));
        heading->setBuddy(gauge);
        const auto describe = [heading, gauge] {
            gauge->setAccessibleDescription(
                //: a gauge as a screen reader says it: its heading, its value and its greatest value
                tr("%1 %2 из %3").arg(heading->text(), QString::number(gauge->value()), QString::number(gauge->maximum())));
        };
        describe();
        connect(gauge, &QSlider::valueChanged, this, describe);
    }
}

QWidget* MainWindow::createWidget(const Element& e)
{
    if (e.kind == ElementKind::Button) {
        auto* button = new CachedButton(e.caption, this);
        button->setObjectName(e.name);
        connect(button, &QPushButton::clicked, this, [this, name = e.name] { click(name); });
        buttons_.push_back({&e, button, true});
        return button;
    }
    if (e.kind == ElementKind::Slider) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(e.name);
        slider->setRange(0, 100);
        slider->setToolTip(e.hint);
        slider->setAutoFillBackground(true);
        slider->setValue(e.value);
        gauges_.push_back({&e, slider, e.valueWrites});
        return slider;
    }
    auto* label = new QLabel(e.caption, this);
    label->setObjectName(e.name);
    label->setAutoFillBackground(true);
    return label;
}

std::map<QString, std::function<void()>> MainWindow::clickHandlers()
{
    Form1& form = game_.form1;
    return {
        {QStringLiteral("B_death"), [&form] { form.B_death_Click(); }},
        {QStringLiteral("B_Sleep"), [&form] { form.B_Sleep_Click(); }},
        {QStringLiteral("B_Go"), [&form] { form.B_Go_Click(); }},
        {QStringLiteral("B_play"), [&form] { form.B_play_Click(); }},
        {QStringLiteral("B_robot"), [&form] { form.B_robot_Click(); }},
        {QStringLiteral("B_food"), [&form] { form.B_food_Click(); }},
        {QStringLiteral("B_med"), [&form] { form.B_med_Click(); }},
        {QStringLiteral("Command1"), [&form] { form.Command1_Click(); }},
        {QStringLiteral("Image1"), [&form] { form.Image1_Click(); }},
        {QStringLiteral("Image4"), [&form] { form.Image4_Click(); }},
        {QStringLiteral("Image5"), [&form] { form.Image5_Click(); }},
        {QStringLiteral("Image6"), [&form] { form.Image6_Click(); }},
    };
}

void MainWindow::click(const QString& name)
{
    const auto handler = clickHandlers_.find(name);
    if (handler != clickHandlers_.end())
        driver_.dispatch(handler->second);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys turn the pet whatever holds the focus; they never move a gauge or the focus.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Return and Enter press the focused button, as Space does.
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && button->window() == this) {
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
    if ((key->key() != Qt::Key_Left && key->key() != Qt::Key_Right)
        || static_cast<QWidget*>(watched)->window() != this)
        return false;
    const qint16 code = gameKeyCode(key->key());
    const auto shift = qint16(key->modifiers() & Qt::ShiftModifier ? 1 : 0);
    driver_.dispatch([this, code, shift] { game_.form1.Form_KeyDown(code, shift); });
    return true;
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new desktop font: every caption starts again from it.
    if (event->type() != QEvent::FontChange)
        return;
    const auto refit = [](QWidget* caption) {
        caption->setFont(QFont());
        fitCaption(*caption);
    };
    for (QPushButton* button : findChildren<QPushButton*>())
        refit(button);
    for (QLabel* label : findChildren<QLabel*>())
        refit(label);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    tellPlace();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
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
    stage_->setDescription(QStringLiteral("Image1"), petActivity(game_.shared.PetState, game_.shared.FoodKind));
    stage_->sync();
    for (ShownButton& button : buttons_) {
        if (button.enabled != button.element->enabled) {
            button.enabled = button.element->enabled;
            button.widget->setEnabled(button.enabled);
        }
    }
    // Every write by the game moves the thumb, so a thumb the player dragged goes back.
    for (ShownGauge& gauge : gauges_) {
        if (gauge.writes != gauge.element->valueWrites) {
            gauge.writes = gauge.element->valueWrites;
            gauge.widget->setValue(std::clamp(gauge.element->value, 0, 100));
        }
    }
    syncFoodMenu();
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
            menu_ = new FoodMenuWindow(game_, driver_);
            const QRectF place = game_.menuScene.outerGeometry;
            menu_->move((place.topLeft() / TwipsPerPixel).toPoint());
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
