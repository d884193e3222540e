/*
 * Builds the main window's Scene and the words a screen reader uses for its images and its pet.
 * Small helpers fix the place and size that buttons, labels and sliders share, and mainWindowScene
 * joins their results and the images in one list whose order is the drawing order. The Scene then
 * gets its spoken names, which refer back to elements by name. Texts are translated when a
 * function here runs, so a translator installed later does not reach strings already stored in a
 * Scene.
 */
#include "scene.h"
#include "window_elements.h"

#include "element_names.h"

#include "core/picture_store.h"

#include <QCoreApplication>

namespace {

namespace Name = MainWindowNames;

Element button(const QString& name, float left, int tabIndex, const QString& caption)
{
    // The buttons form one row: with a left of 1080 a button covers 1080 to 1935 twips, which
    // leaves 105 before the next one at 2040.
    Element e = element(name, ElementKind::Button, left, 6000, 855, 375);
    e.tabIndex = tabIndex;
    e.caption = caption;
    return e;
}

Element label(const QString& name, float top, int tabIndex, const QString& caption)
{
    // Left edge and width match the sliders', so both end at 5280 + 2775 = 8055. A label at 960
    // reaches down to 1215, 15 twips into the slider that starts at 1200.
    Element e = element(name, ElementKind::Label, 5280, top, 2775, 255);
    e.tabIndex = tabIndex;
    e.caption = caption;
    return e;
}

Element slider(const QString& name, float top, float height, int tabIndex, const QString& hint)
{
    Element e = element(name, ElementKind::Slider, 5280, top, 2775, height);
    e.tabIndex = tabIndex;
    e.hint = hint;
    // Assigned directly instead of through setValue, so valueWrites does not count the starting
    // value.
    e.value = 100; // the gauges' start value, shown until the first vitals tick
    return e;
}

// The robot's design picture shares the walking robot's art, silver made see-through.
Picture robotDesignPicture()
{
    Picture picture = builtIn(QStringLiteral("robot.xpm"));
    picture.image = withTransparentKey(picture.image, RobotMaskColour);
    return picture;
}

} // namespace

Scene mainWindowScene()
{
    // Loaded once for both trees. They are stretched, so each keeps its own width (1335 and 1215)
    // whatever the picture measures.
    const Picture tree = builtIn(QStringLiteral("fir_tree.xpm"));
    // The design puts the client area 6285 twips from the screen's left and 4500 from its top.
    const QRectF designPlace(QPointF(6285, 4500), MainWindowClientSize);
    // Moving a row changes what covers what: Shape1 comes after the three life images it
    // surrounds, so it is drawn beneath them. Names must be unique, because the Scene finds
    // elements by name. Some images start outside the client area: I5 spans -500 to -20
    // vertically, and Im_robot the same range horizontally. Line1 has a negative width and so runs
    // left, from 6960 to 120.
    Scene scene({
        slider(Name::Slider2, 2280, 615, 9, QCoreApplication::translate("Form1", "sitost")),
        slider(Name::Slider1, 1200, 630, 8, QCoreApplication::translate("Form1", "bodrost")),
        button(Name::B_med, 5880, 7, QCoreApplication::translate("Form1", "Лечить")),
        button(Name::B_food, 4920, 5, QCoreApplication::translate("Form1", "Кормить")),
        button(Name::B_robot, 3960, 4, QCoreApplication::translate("Form1", "Робот")),
        button(Name::B_play, 3000, 3, QCoreApplication::translate("Form1", "Играть")),
        button(Name::B_Go, 2040, 2, QCoreApplication::translate("Form1", "Ходить")),
        button(Name::Command1, 7200, 6, QCoreApplication::translate("Form1", "Выход")),
        button(Name::B_Sleep, 1080, 1, QCoreApplication::translate("Form1", "Спать")),
        button(Name::B_death, 120, 0, QCoreApplication::translate("Form1", "Умереть")),
        label(Name::Label2, 960, 11, QCoreApplication::translate("Form1", "Бодрость")),
        label(Name::Label1, 2040, 10, QCoreApplication::translate("Form1", "Сытость")),
        image(Name::I6, 1000, -1200, 480, 480, false, builtIn(QStringLiteral("target.xpm"))),
        image(Name::Image5, 6840, 3240, 480, 480, false, builtIn(QStringLiteral("life_step.xpm"))),
        image(Name::Image4, 6240, 3240, 480, 480, false, builtIn(QStringLiteral("life_standing.xpm"))),
        image(Name::Image6, 7440, 3240, 480, 480, false, builtIn(QStringLiteral("life_smiling.xpm"))),
        element(Name::Shape1, ElementKind::Shape, 6120, 3120, 1935, 735),
        image(Name::I5, 3000, -500, 480, 480, false, builtIn(QStringLiteral("padlock.xpm"))),
        image(Name::Im_sun, 4320, 600, 480, 480, false, builtIn(QStringLiteral("sun.xpm"))),
        image(Name::Im_robot, -500, 5160, 480, 480, false, robotDesignPicture()),
        image(Name::I4, 3480, -600, 480, 480, false, builtIn(QStringLiteral("clock.xpm"))),
        [] {
            // The image builder takes no visibility, so the element is changed before it joins the
            // list. It starts hidden and without a picture, and onStage needs both to be set.
            Element food = image(Name::Im_food, 2880, 5160, 600, 520, false);
            food.visible = false;
            return food;
        }(),
        image(Name::Image3, 120, 4200, 1335, 1470, true, tree),
        image(Name::Image2, 5880, 4200, 1215, 1470, true, tree),
        element(Name::Line1, ElementKind::Line, 6960, 5760, -6840, 0),
        image(Name::Image1, 3840, 5160, 480, 480, false, builtIn(QStringLiteral("egg.xpm"))),
    }, designPlace);
    // Each name must match an element above, since Scene::spokenImage searches by it and throws
    // for an image not listed, such as the trees. Rows without a third value keep pressable false.
    scene.spokenImages = {
        {Name::Image1, QCoreApplication::translate("Form1", "Питомец"), true},
        {Name::Image4, QCoreApplication::translate("Form1", "Запасная жизнь 1"), true},
        {Name::Image5, QCoreApplication::translate("Form1", "Запасная жизнь 2"), true},
        {Name::Image6, QCoreApplication::translate("Form1", "Запасная жизнь 3"), true},
        {Name::Im_sun, skyName(false)},
        {Name::Im_robot, QCoreApplication::translate("Form1", "Робот")},
        {Name::Im_food, QCoreApplication::translate("Form1", "Еда")},
        {Name::I4, QCoreApplication::translate("Form1", "Часы")},
        {Name::I5, QCoreApplication::translate("Form1", "Замок")},
        {Name::I6, QCoreApplication::translate("Form1", "Мишень")},
    };
    return scene;
}

QString skyName(bool moonUp)
{
    return moonUp ? QCoreApplication::translate("Form1", "Луна") : QCoreApplication::translate("Form1", "Солнце");
}

// Food matters only in state E: G with K still gives the row for G.
QString petActivity(std::optional<PetState> state, std::optional<FoodKind> food)
{
    // A row without a food fits any food; the first row that fits says it.
    const struct { PetState state; std::optional<FoodKind> food; const char* activity; } activities[] = {
        {PetState::B, {}, QT_TRANSLATE_NOOP("Form1", "Вылупляется из яйца")},
        {PetState::G, {}, QT_TRANSLATE_NOOP("Form1", "Гуляет")},
        {PetState::S, {}, QT_TRANSLATE_NOOP("Form1", "Спит")},
        {PetState::E, FoodKind::K, QT_TRANSLATE_NOOP("Form1", "Ест кашу")},
        {PetState::E, FoodKind::C, QT_TRANSLATE_NOOP("Form1", "Ест мороженое")},
        {PetState::E, FoodKind::B, QT_TRANSLATE_NOOP("Form1", "Пьёт напиток")},
        {PetState::E, {}, QT_TRANSLATE_NOOP("Form1", "Ест")},
        {PetState::W, {}, QT_TRANSLATE_NOOP("Form1", "Голоден и просит есть")},
        {PetState::M, {}, QT_TRANSLATE_NOOP("Form1", "Принимает лекарство")},
        {PetState::F, {}, QT_TRANSLATE_NOOP("Form1", "Играет с роботом")},
        {PetState::P, {}, QT_TRANSLATE_NOOP("Form1", "Уворачивается от падающих предметов")},
        {PetState::D, {}, QT_TRANSLATE_NOOP("Form1", "Умер")},
    };
    // Order decides: E with C passes over the K row and stops at its own, while E without a food
    // fails all three food rows and reaches the general one. Placed before them, the general row
    // would hide them.
    for (const auto& a : activities) {
        // An empty state equals no row's state, so it falls through to the empty string.
        if (state == a.state && (!a.food || food == a.food))
            return QCoreApplication::translate("Form1", a.activity);
    }
    return {};
}
