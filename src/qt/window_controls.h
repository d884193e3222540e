#pragma once

#include "scene/element.h"

#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class QSlider;
class QWidget;
class Scene;

// The main window's buttons, gauges and headings: real widgets made from the scene's
// elements, placed where the scene puts them, in its tab order and then the widget
// that follows them, with every caption fitted: the buttons share one font size, and
// so do the headings. A button's click is reported by its element's name. sync()
// brings to the widgets only what the game changed since the last sync.
class WindowControls {
public:
    WindowControls(QWidget& window, const Scene& scene, QWidget& followedBy, std::function<void(const QString&)> click);
    void sync();
    // A new desktop font: every caption starts again from it.
    void refitCaptions();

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

    QWidget* createWidget(const Element& element);
    void describeGauges();
    void fitCaptions();

    QWidget& window_;
    const std::function<void(const QString&)> click_;
    std::vector<ShownButton> buttons_;
    std::vector<ShownGauge> gauges_;
    std::vector<QWidget*> headings_;
};
