#include "form1.h"

namespace {

// The tick on which a meal of the kind ends: the drink takes one tick longer.
int lastFrame(std::optional<FoodKind> food)
{
    return food == FoodKind::B ? 10 : 9;
}

// The file name part of the kind's food pictures: "fk", "fc" or "fb".
QString foodPrefix(std::optional<FoodKind> food)
{
    return food ? QStringLiteral("f") + QChar::fromLatin1(char(*food)).toLower() : QStringLiteral("f");
}

} // namespace

void Form1::Eat()
{
    Timer1.setInterval(1000);
    FrameNo = FrameNo + 1;
    // Placed with the width of the picture it showed before this tick's change.
    const float foodWidth = Im_food.width;
    Im_food.left = Image1.left - foodWidth;
    const std::optional<FoodKind> food = shared.FoodKind;
    // A meal at or past its kind's last tick (a kind switched late, or a count left over)
    // ends now: the pet never stays eating for ever.
    if (FrameNo >= lastFrame(food)) {
        endMeal();
        return;
    }
    if (FrameNo <= 7)
        eatingFrame(food);
}

void Form1::eatingFrame(std::optional<FoodKind> food)
{
    const bool drink = food == FoodKind::B;
    if (FrameNo % 2 == 1) {
        // Ticks 1, 3, 5 and 7 bring the food's next picture.
        loadPicture(Im_food, QStringLiteral("%1_%2.bmp").arg(foodPrefix(food)).arg((FrameNo + 1) / 2));
        loadPicture(Image1, drink && FrameNo > 1 ? QStringLiteral("br2.bmp") : QStringLiteral("e1.bmp"));
        if (FrameNo == 1)
            Im_food.visible = true;
    } else {
        loadPicture(Image1, drink ? QStringLiteral("br1.bmp") : QStringLiteral("e2.bmp"));
    }
}

void Form1::endMeal()
{
    shared.PetState = PetState::G;
    FrameNo = 0;
    Im_food.visible = false;
    Timer1.setInterval(200);
}
