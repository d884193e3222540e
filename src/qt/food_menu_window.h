#pragma once

#include "core/game.h"

#include <QWidget>

class QtDriver;
class StageView;

// The food menu: its own top-level window with the label and the three food pictures
// of the menu's scene. A click on a picture, and the close box, go through the driver
// to the menu's handlers; which of them happened is the game's to say.
class FoodMenuWindow : public QWidget {
    Q_OBJECT
public:
    FoodMenuWindow(Game& game, QtDriver& driver);
    void sync();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void click(const QString& name);

    Game& game_;
    QtDriver& driver_;
    StageView* stage_;
};
