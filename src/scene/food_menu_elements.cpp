/*
 * Builds the food menu's scene: a heading and three pictures placed in twips, then a translated
 * text for each picture, tied to it by the same name constant.
 */
#include "scene.h"
#include "element_names.h"
#include "window_elements.h"

#include <QCoreApplication>

namespace {

QFont menuFont()
{
    QFont font(QStringLiteral("Times New Roman"), 18);
    font.setBold(true);
    return font;
}

} // namespace

Scene foodMenuScene()
{
    // At 15 twips a pixel, 1320 and 360 come to 88 and 24 pixels.
    Element label = element(FoodMenuNames::Label1, ElementKind::Label, 1320, 360, 1095, 375);
    label.caption = QCoreApplication::translate("Form2", "Меню");
    label.font = menuFont();
    // The list copies the label, so its caption and font have to be set before this.
    Scene scene({
        label,
        image(FoodMenuNames::Image1, 120, 960, 960, 960, true, builtIn(QStringLiteral("menu_pot.xpm"))),
        image(FoodMenuNames::Image2, 1320, 960, 975, 975, true, builtIn(QStringLiteral("menu_ice_cream.xpm"))),
        image(FoodMenuNames::Image3, 2520, 960, 960, 960, true, builtIn(QStringLiteral("menu_drink.xpm"))),
    }, QRectF(QPointF(0, 0), FoodMenuClientSize));
    scene.spokenImages = {
        {FoodMenuNames::Image1, QCoreApplication::translate("Form2", "Каша"), true},
        {FoodMenuNames::Image2, QCoreApplication::translate("Form2", "Мороженое"), true},
        {FoodMenuNames::Image3, QCoreApplication::translate("Form2", "Напиток"), true},
    };
    return scene;
}
