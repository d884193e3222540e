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

// The main window: the stage and its controls, laid out from the scene. Clicks go through
// the driver to Form1's click table, and after every event the widgets and the food menu
// window follow the game.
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
    void focusThePet();
    void giveBackThePlayFocus();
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
    bool buttonsGreyed_ = false;  // as the buttons were last shown
};
