#pragma once

#include "core/game.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class FoodMenuWindow;
class QPushButton;
class QSlider;
class QtDriver;
class StageView;

// The main window: the stage, the eight buttons, the gauges and their headings,
// laid out from the scene. Every click and the Left and Right arrow keys go through
// the driver to the game's handlers; after every event the widgets follow the scene,
// and the food menu window is created, shown, hidden or destroyed as the game says.
// The window keeps the game told where it stands on the screen, and assistive
// technology told what the pet is doing. Ctrl+Q in any of the game's windows does what
// the exit button does, even while that button is greyed out.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(Game& game, QtDriver& driver);
    ~MainWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct ShownButton {
        const Element* element;
        QPushButton* widget;
        bool enabled;
    };
    struct ShownGauge {
        const Element* element;
        QSlider* widget;
        int writes;
    };

    void createWidgets();
    void createQuitKeys();
    QWidget* createWidget(const Element& element);
    std::map<QString, std::function<void()>> clickHandlers();
    void click(const QString& name);
    void sync();
    void syncFoodMenu();
    void tellPlace();

    Game& game_;
    QtDriver& driver_;
    StageView* stage_;
    const std::map<QString, std::function<void()>> clickHandlers_;  // by element name
    std::vector<ShownButton> buttons_;
    std::vector<ShownGauge> gauges_;
    QPointer<FoodMenuWindow> menu_;
};
