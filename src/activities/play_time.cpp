#include "form1.h"

#include <cmath>

namespace {

// r x width in single precision, rounded down, so a restart lands below the width.
float scaledBelow(float r, float width)
{
    const double exact = double(r) * double(width);  // exact: two 24-bit mantissas
    const float product = float(exact);
    return double(product) > exact ? std::nextafter(product, 0.0f) : product;
}

} // namespace

void Form1::B_play_Click()
{
    enableButtons(false);
    Timer1.setInterval(200);
    Timer3.setEnabled(true);
    Timer4.setEnabled(true);
    shared.PetState = PetState::P;
}

void Form1::Timer3_Timer()
{
    // Every object falls and is tested, even after one has stopped the game in this tick.
    for (Element* object : {&I4, &I5, &I6}) {
        fall(*object);
        if (!touchesPet(*object))
            continue;
        if (object == &I6) {
            Timer1.setInterval(50);
            platform_.beep();
        } else {
            stopPlay();
        }
    }
}

void Form1::fall(Element& object)
{
    object.top = object.top + 20;
    const QRectF& window = scene.outerGeometry;
    if (object.top > float(window.height())) {
        object.left = scaledBelow(random_.next(), float(window.width()));
        object.top = -object.height;
    }
}

bool Form1::touchesPet(const Element& object) const
{
    // Strict on every side: edges that only meet are no touch.
    const float objectBottom = object.top + object.height;
    const float petBottom = Image1.top + Image1.height;
    if (!(objectBottom > Image1.top && petBottom > object.top))
        return false;
    const float objectRight = object.left + object.width;
    const float petRight = Image1.left + Image1.width;
    return objectRight > Image1.left && petRight > object.left;
}

void Form1::stopPlay()
{
    Timer1.setEnabled(false);
    Timer3.setEnabled(false);
    loadPicture(Image1, QStringLiteral("d2.bmp"));
    enableButtons(true);
}

void Form1::Timer4_Timer()
{
    enableButtons(true);
    Timer4.setEnabled(false);
    B_Go_Click();
}

void Form1::enableButtons(bool on)
{
    for (Element* button : {&Command1, &B_death, &B_Go, &B_Sleep, &B_play, &B_robot, &B_food, &B_med})
        button->enabled = on;
}

bool Form1::playTime() const
{
    return Timer4.enabled();
}

bool Form1::falling() const
{
    return Timer3.enabled();
}
