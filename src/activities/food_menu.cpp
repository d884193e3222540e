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

void Form2::Form_Load()
{
    const QRectF& main = mainWindow_.outerGeometry;
    // The menu's left edge on the main window's right edge, added in single precision.
    float left = float(main.width()) + float(main.left());
    // The menu's frame is taken to be as wide as the main window's.
    const float width = float(FoodMenuClientSize.width() + main.width() - MainWindowClientSize.width());
    const QRectF& screen = mainWindow_.availableScreen;
    // Moved left where it would leave the screen, so its pictures can always be reached.
    if (!screen.isEmpty())
        left = std::max(float(screen.left()), std::min(left, float(screen.right()) - width));
    scene.outerGeometry = QRectF(left, main.top(), width, scene.outerGeometry.height());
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
