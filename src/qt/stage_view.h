#pragma once

#include "scene/scene.h"

#include <QWidget>

// Paints the scene's images, the panel and the ground line, the images crisp at any
// device pixel ratio (see drawPixelArt). After sync() it repaints only the areas of
// elements that changed. A click on a visible image is reported with the name of the
// topmost one under the pointer.
class StageView : public QWidget {
    Q_OBJECT
public:
    StageView(const Scene& scene, QWidget* parent);
    const Scene& scene() const { return scene_; }
    void sync();

signals:
    void imageClicked(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const Scene& scene_;
    std::vector<Element> painted_;
};

// An element's place on screen, in pixels, snapped to whole pixels.
QRect pixelRect(const Element& element);
