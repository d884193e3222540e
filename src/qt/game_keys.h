#pragma once

#include <QObject>

#include <functional>

class QtDriver;
class QWidget;
struct Game;

// The game's keys in a window of its own: the Left and Right arrow keys reach the
// game's key handler whatever holds the focus, and neither move a gauge nor the focus;
// Return and Enter press the focused button as Space does; and the desktop's quit keys,
// with Ctrl+Q always among them, run the quit action in any of the game's windows.
class GameKeys : public QObject {
public:
    GameKeys(QWidget& window, Game& game, QtDriver& driver, std::function<void()> quit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    Game& game_;
    QtDriver& driver_;
};
