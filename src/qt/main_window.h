#pragma once

#include "activities/game.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

class FoodMenuWindow;
class QtDriver;
class StageView;
class WindowControls;

// The main window: the stage and its controls (see WindowControls), laid out from the
// scene; after the controls the keyboard reaches the pet and the spare lives on the
// stage. Every click and the game's keys (see GameKeys) go through the driver to the
// game's handlers; after every event the widgets follow the scene, and the food menu
// window is created, shown, hidden or destroyed as the game says. The window keeps the
// game told where it stands on the screen, and assistive technology told what the pet
// is doing. Ctrl+Q in any of the game's windows does what the exit button does, even
// while that button is greyed out.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(Game& game, QtDriver& driver);
    ~MainWindow() override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void click(const QString& name);
    void sync();
    void syncFoodMenu();
    void tellPlace();

    Game& game_;
    QtDriver& driver_;
    StageView* stage_;
    const ClickTable clicks_;
    std::unique_ptr<WindowControls> controls_;
    QPointer<FoodMenuWindow> menu_;
    std::optional<std::pair<std::optional<PetState>, std::optional<FoodKind>>> described_;  // the PetState and FoodKind last described
};
