#include "form1.h"
#include "form2.h"
#include "scene/element_names.h"

#include <algorithm>

void Form1::B_food_Click()
{
    // Restarts the tick: the next animation step comes a second after the press.
    Timer1.setInterval(1000);
    if (form2_.window == MenuWindow::NotCreated)
        form2_.Form_Load();
    form2_.window = MenuWindow::Shown;
}

Form2::Form2(Module1& shared, Scene& scene, const Scene& mainWindow)
    : scene(scene),
      Label1(scene.at(FoodMenuNames::Label1)),
      Image1(scene.at(FoodMenuNames::Image1)),
      Image2(scene.at(FoodMenuNames::Image2)),
      Image3(scene.at(FoodMenuNames::Image3)),
      shared_(shared),
      mainWindow_(mainWindow)
{
}

ClickTable Form2::clicks()
{
    return {
        {Image1, [this] { Image1_Click(); }},
        {Image2, [this] { Image2_Click(); }},
        {Image3, [this] { Image3_Click(); }},
    };
}

namespace {

// Whether a menu with that left edge and width lies within the screen's width; an unknown
// screen sets no limit.
bool fitsAcross(float left, float width, const QRectF& screen)
{
    return screen.isEmpty() || (left >= float(screen.left()) && left + width <= float(screen.right()));
}

// The edge moved as little as the range asks; a range too small for the window keeps its start.
float within(float edge, float lowest, float highest)
{
    return std::max(lowest, std::min(edge, highest));
}

} // namespace

void Form2::Form_Load()
{
    const QRectF& main = mainWindow_.outerGeometry;
    const QRectF& screen = mainWindow_.availableScreen;
    // The menu's frame is taken to be the main window's, whose borders are equal on the
    // left, right and bottom: what is left at the top is its title bar.
    const QSizeF frame = main.size() - MainWindowClientSize;
    const float width = float(FoodMenuClientSize.width() + frame.width());
    const float height = float(FoodMenuClientSize.height() + frame.height());
    const float clientTop = float(main.top()) + float(frame.height()) - float(frame.width()) / 2;
    // Beside the main window where a side has room, the right first; its left edge on the
    // main window's right edge is added in single precision.
    const float right = float(main.width()) + float(main.left());
    const float leftOfIt = float(main.left()) - width;
    float left = right;
    float top = float(main.top());
    if (!fitsAcross(right, width, screen)) {
        if (fitsAcross(leftOfIt, width, screen)) {
            left = leftOfIt;
        } else {
            // No side has room: over the main window's client area, as far right as the
            // screen lets it, below the main window's title bar, whose buttons stay in sight.
            left = within(right, float(screen.left()), float(screen.right()) - width);
            top = clientTop;
        }
    }
    // On the screen, so its pictures can always be reached: where the main window stands
    // too low for the menu below its title bar, the screen wins.
    if (!screen.isEmpty())
        top = within(top, float(screen.top()), float(screen.bottom()) - height);
    scene.outerGeometry = QRectF(left, top, width, height);
    window = MenuWindow::Hidden;
}

void Form2::Image1_Click() { choose(30, FoodKind::K); }
void Form2::Image2_Click() { choose(20, FoodKind::C); }
void Form2::Image3_Click() { choose(0, FoodKind::B); }

void Form2::choose(int satietyGain, FoodKind food)
{
    shared_.Satiety = shared_.Satiety + satietyGain;
    shared_.PetState = PetState::E;
    shared_.FoodKind = food;
    window = MenuWindow::Hidden;
}

void Form2::closedByCloseBox()
{
    window = MenuWindow::NotCreated;
}
