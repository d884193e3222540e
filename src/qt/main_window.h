#pragma once

#include "core/game.h"

#include <QWidget>

#include <functional>
#include <map>

class QLabel;
class QPushButton;
class QSlider;
class QtDriver;
class StageView;

// The main window: the stage, the eight buttons, the gauges and their headings,
// laid out from the scene. Every click and the Left and Right arrow keys go through
// the driver to the game's handlers; after every event the widgets follow the scene.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(Game& game, QtDriver& driver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createWidgets();
    QWidget* createWidget(const Element& element);
    std::map<QString, std::function<void()>> clickHandlers();
    void click(const QString& name);
    void sync();

    Game& game_;
    QtDriver& driver_;
    StageView* stage_;
    const std::map<QString, std::function<void()>> clickHandlers_;  // by element name
    std::map<QString, QPushButton*> buttons_;
    std::map<QString, QSlider*> sliders_;
    std::map<QString, int> shownValues_;
};
