#pragma once

#include "activities/game.h"

#include <QWidget>

class QtDriver;
class StageView;

// The food menu: its own top-level window, transient for the window given (the main
// window), with the game's icon, the label and the three food pictures of the menu's
// scene. A click on a picture, and the close box, go through the driver to the menu's
// handlers; which of them happened is the game's to say. The keyboard
// plays it too: each time the window shows, the focus is on the first food; Tab and
// the Left and Right arrows move it among the foods, round and round, Space and
// Return choose the focused one as a click does, and Escape closes the window as the
// close box does. The focus frame shows once the keyboard is used: at once when the
// menu was opened from the keyboard, at the first key when it was opened by a click.
class FoodMenuWindow : public QWidget {
    Q_OBJECT
public:
    FoodMenuWindow(Game& game, QtDriver& driver, const QWidget* owner);
    void sync();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void click(const QString& name);
    void moveFocus(int step);

    Game& game_;
    QtDriver& driver_;
    StageView* stage_;
    const ClickTable clicks_;
    const QStringList foods_;  // in the order the keyboard visits them, left to right
};
