#pragma once

#include <QSlider>

// A horizontal slider that repaints only what a new value alters: the stretch from the
// handle where it was last painted to the handle where it stands now, the whole height
// of the slider (the groove's filled part ends at the handle, in styles that fill it).
// Every other change repaints the whole slider, as QSlider does.
class Gauge : public QSlider {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    QRect handleRect() const;

    QRect paintedHandle_;  // empty until the first paint
};
