#pragma once

#include "activities/game.h"

#include <QWidget>

class QtDriver;
class StageView;

// The food menu: a top-level window transient for its owner, showing the menu's scene;
// on Wayland a popup over the owner's client area, which a click outside closes as the
// close box does. Clicks, the keyboard and the close box go through the driver to Form2.
class FoodMenuWindow : public QWidget {
    Q_OBJECT
public:
    FoodMenuWindow(Game& game, QtDriver& driver, const QWidget* owner);
    // Places the menu: a toplevel with its frame at that point, a popup over the middle of
    // its owner's client area.
    void place(QPoint frame);
    void sync();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void click(const QString& name);
    void moveFocus(int step);

    const QWidget& owner_;
    Game& game_;
    QtDriver& driver_;
    StageView* stage_;
    const ClickTable clicks_;
    const QStringList foods_;  // in the order the keyboard visits them, left to right
};
