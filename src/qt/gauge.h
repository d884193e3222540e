#pragma once

#include "straight_writer.h"

#include <QSlider>
#include <QStyle>

// A horizontal slider that repaints only what a new value alters: the stretch from the
// handle where it was last painted to the handle where it stands now (the groove's filled
// part ends at the handle, in styles that fill it), over the rows of the handle and the
// groove, at once and straight to its window where a StraightWriter can. (The heading
// above a gauge reaches a row into it, and a write may not cover another widget.)
// Every other change repaints the whole slider, as QSlider does.
class Gauge : public QSlider {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void sliderChange(SliderChange change) override;

private:
    QRect subControl(QStyle::SubControl part) const;

    QRect paintedHandle_;  // empty until the first paint
    StraightWriter writer_;
};
