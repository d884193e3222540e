/*
 * Builds the food menu's scene: a caption in a font of its own above a row of three pictures. Each
 * picture is then listed under the same element name for a screen reader, and all three can be
 * pressed.
 */
#include "scene.h"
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
    Element label = element(QStringLiteral("Label1"), ElementKind::Label, 1320, 360, 1095, 375);
    label.caption = QCoreApplication::translate("Form2", "Меню");
    label.font = menuFont();
    // With stretch on, each picture fills its box whatever its own size: 960 twips are 64 pixels,
    // 975 are 65.
    Scene scene({
        label,
        image(QStringLiteral("Image1"), 120, 960, 960, 960, true, builtIn(QStringLiteral("menu_pot.xpm"))),
        image(QStringLiteral("Image2"), 1320, 960, 975, 975, true, builtIn(QStringLiteral("menu_ice_cream.xpm"))),
        image(QStringLiteral("Image3"), 2520, 960, 960, 960, true, builtIn(QStringLiteral("menu_drink.xpm"))),
    }, QRectF(QPointF(0, 0), FoodMenuClientSize));
    scene.spokenImages = {
        {QStringLiteral("Image1"), QCoreApplication::translate("Form2", "Каша"), true},
        {QStringLiteral("Image2"), QCoreApplication::translate("Form2", "Мороженое"), true},
        {QStringLiteral("Image3"), QCoreApplication::translate("Form2", "Напиток"), true},
    };
    return scene;
}
