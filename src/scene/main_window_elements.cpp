#include "scene.h"
#include "window_elements.h"

#include "core/picture_store.h"

#include <QCoreApplication>

namespace {

Element button(const QString& name, float left, int tabIndex, const QString& caption)
{
    Element e = element(name, ElementKind::Button, left, 6000, 855, 375);
    e.tabIndex = tabIndex;
    e.caption = caption;
    return e;
}

Element label(const QString& name, float top, int tabIndex, const QString& caption)
{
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
    const Picture tree = builtIn(QStringLiteral("fir_tree.xpm"));
    // The design puts the client area 6285 twips from the screen's left and 4500 from its top.
    const QRectF designPlace(QPointF(6285, 4500), MainWindowClientSize);
    Scene scene({
        slider(QStringLiteral("Slider2"), 2280, 615, 9, QCoreApplication::translate("Form1", "sitost")),
        slider(QStringLiteral("Slider1"), 1200, 630, 8, QCoreApplication::translate("Form1", "bodrost")),
        button(QStringLiteral("B_med"), 5880, 7, QCoreApplication::translate("Form1", "Лечить")),
        button(QStringLiteral("B_food"), 4920, 5, QCoreApplication::translate("Form1", "Кормить")),
        button(QStringLiteral("B_robot"), 3960, 4, QCoreApplication::translate("Form1", "Робот")),
        button(QStringLiteral("B_play"), 3000, 3, QCoreApplication::translate("Form1", "Играть")),
        button(QStringLiteral("B_Go"), 2040, 2, QCoreApplication::translate("Form1", "Ходить")),
        button(QStringLiteral("Command1"), 7200, 6, QCoreApplication::translate("Form1", "Выход")),
        button(QStringLiteral("B_Sleep"), 1080, 1, QCoreApplication::translate("Form1", "Спать")),
        button(QStringLiteral("B_death"), 120, 0, QCoreApplication::translate("Form1", "Умереть")),
        label(QStringLiteral("Label2"), 960, 11, QCoreApplication::translate("Form1", "Бодрость")),
        label(QStringLiteral("Label1"), 2040, 10, QCoreApplication::translate("Form1", "Сытость")),
        image(QStringLiteral("I6"), 1000, -1200, 480, 480, false, builtIn(QStringLiteral("target.xpm"))),
        image(QStringLiteral("Image5"), 6840, 3240, 480, 480, false, builtIn(QStringLiteral("life_step.xpm"))),
        image(QStringLiteral("Image4"), 6240, 3240, 480, 480, false, builtIn(QStringLiteral("life_standing.xpm"))),
        image(QStringLiteral("Image6"), 7440, 3240, 480, 480, false, builtIn(QStringLiteral("life_smiling.xpm"))),
        element(QStringLiteral("Shape1"), ElementKind::Shape, 6120, 3120, 1935, 735),
        image(QStringLiteral("I5"), 3000, -500, 480, 480, false, builtIn(QStringLiteral("padlock.xpm"))),
        image(QStringLiteral("Im_sun"), 4320, 600, 480, 480, false, builtIn(QStringLiteral("sun.xpm"))),
        image(QStringLiteral("Im_robot"), -500, 5160, 480, 480, false, robotDesignPicture()),
        image(QStringLiteral("I4"), 3480, -600, 480, 480, false, builtIn(QStringLiteral("clock.xpm"))),
        [] {
            Element food = image(QStringLiteral("Im_food"), 2880, 5160, 600, 520, false);
            food.visible = false;
            return food;
        }(),
        image(QStringLiteral("Image3"), 120, 4200, 1335, 1470, true, tree),
        image(QStringLiteral("Image2"), 5880, 4200, 1215, 1470, true, tree),
        element(QStringLiteral("Line1"), ElementKind::Line, 6960, 5760, -6840, 0),
        image(QStringLiteral("Image1"), 3840, 5160, 480, 480, false, builtIn(QStringLiteral("egg.xpm"))),
    }, designPlace);
    scene.spokenImages = {
        {QStringLiteral("Image1"), QCoreApplication::translate("Form1", "Питомец"), true},
        {QStringLiteral("Image4"), QCoreApplication::translate("Form1", "Запасная жизнь 1"), true},
        {QStringLiteral("Image5"), QCoreApplication::translate("Form1", "Запасная жизнь 2"), true},
        {QStringLiteral("Image6"), QCoreApplication::translate("Form1", "Запасная жизнь 3"), true},
        {QStringLiteral("Im_sun"), QCoreApplication::translate("Form1", "Солнце")},
        {QStringLiteral("Im_robot"), QCoreApplication::translate("Form1", "Робот")},
        {QStringLiteral("Im_food"), QCoreApplication::translate("Form1", "Еда")},
        {QStringLiteral("I4"), QCoreApplication::translate("Form1", "Часы")},
        {QStringLiteral("I5"), QCoreApplication::translate("Form1", "Замок")},
        {QStringLiteral("I6"), QCoreApplication::translate("Form1", "Мишень")},
    };
    return scene;
}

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
    for (const auto& a : activities) {
        if (state == a.state && (!a.food || food == a.food))
            return QCoreApplication::translate("Form1", a.activity);
    }
    return {};
}
