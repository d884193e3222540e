/*
 * Reads the game's window the way a screen reader would, through Qt's accessibility interfaces,
 * and checks names, roles, descriptions and actions. The fixture puts a real window and its driver
 * on top of a started game. A test then changes the game through its handlers or elements and asks
 * the tree again, so most checks are about the tree following the game's current state. The last
 * part repeats a few of them in English, with the translation installed before the game exists.
 */
#include "main_window_fixture.h"
#include "qt/translation.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// GameTest has already loaded the form when the window is built on its game.
class Accessibility : public GameTest {
protected:
    Accessibility() : driver(game.scheduler), window(game, driver)
    {
        window.show();
        // Positions on the screen mean something only once the window is really up, and several
        // tests compare them.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QAccessibleInterface* stage() const { return QAccessible::queryAccessibleInterface(window.findChild<StageView*>()); }

    // The stage's children as "name (role)", in order.
    QStringList stageChildren() const
    {
        QStringList names;
        QAccessibleInterface* s = stage();
        for (int i = 0; i < s->childCount(); ++i) {
            QAccessibleInterface* child = s->child(i);
            names << child->text(QAccessible::Name) + (child->role() == QAccessible::Button ? QStringLiteral(" (button)") : QStringLiteral(" (graphic)"));
            // Index and parent must lead back to the same child, so that the tree can be walked in
            // both directions; every test that lists the children checks this too.
            EXPECT_EQ(s->indexOfChild(child), i);
            EXPECT_EQ(child->parent(), s);
        }
        return names;
    }

    // Returns null when no child has the name, which the tests use as the sign that an image is
    // not in the tree.
    QAccessibleInterface* stageChild(const QString& name) const
    {
        QAccessibleInterface* s = stage();
        for (int i = 0; i < s->childCount(); ++i) {
            if (s->child(i)->text(QAccessible::Name) == name)
                return s->child(i);
        }
        return nullptr;
    }

    // Presses through the action interface, with no mouse event involved. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    void press(QAccessibleInterface* image)
    {
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->actionInterface(), nullptr);
        image->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    Element& at(const char* name) { return game.scene.at(QString::fromLatin1(name)); }

    // Declared before the window, which takes it: members are built in this order and destroyed in
    // the reverse one.
    QtDriver driver;
    MainWindow window;
};

TEST_F(Accessibility, TheStageListsThePetTheSpareLivesAndTheSunAtStart)
{
    EXPECT_EQ(stageChildren(), (QStringList{"Питомец (button)", "Запасная жизнь 1 (button)",
                                            "Запасная жизнь 2 (button)", "Запасная жизнь 3 (button)",
                                            "Солнце (graphic)"}));
    QAccessibleInterface* pet = stageChild(QStringLiteral("Питомец"));
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->rect().size(), QSize(32, 32));
    // The form counts 15 units to a pixel, so the pet's starting 3840 and 5160 become 256 and 344.
    EXPECT_EQ(pet->rect().topLeft(), window.mapToGlobal(QPoint(256, 344)));
    // Both rect and childAt use screen coordinates, so the centre of the pet must lead back to the
    // pet.
    EXPECT_EQ(stage()->childAt(pet->rect().center().x(), pet->rect().center().y()), pet);
}

TEST_F(Accessibility, TheWindowIsAWindowNamedByItsCaptionWithTheStageInside)
{
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(main->role(), QAccessible::Window);
    EXPECT_EQ(main->text(QAccessible::Name), QStringLiteral("Pilemo"));
    EXPECT_EQ(stage()->parent(), main);
    EXPECT_EQ(stage()->role(), QAccessible::Pane);
}

TEST_F(Accessibility, ImagesJoinTheTreeOnlyWhileOnScreen)
{
    const struct { const char* name; std::function<void()> bringOn; } cases[] = {
        {"Робот", [this] { at("Im_robot").left = 3000; }},
        {"Еда", [this] { setPicture(at("Im_food"), form.I5.picture); at("Im_food").visible = true; }},
        {"Часы", [this] { form.I4.top = 1000; }},
        {"Замок", [this] { form.I5.top = 0; }},
        {"Мишень", [this] { form.I6.top = 30; }},
    };
    // Each name is looked up before and after its change, which shows that the change, and not an
    // earlier row, brought the image in.
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(stageChild(name), nullptr) << c.name << " is listed while off screen";
        c.bringOn();
        EXPECT_NE(stageChild(name), nullptr) << c.name << " is not listed once on screen";
    }
    // The clock's position is still on screen from its row above, so hiding alone must take it
    // out.
    form.I4.visible = false;
    EXPECT_EQ(stageChild(QStringLiteral("Часы")), nullptr) << "a hidden clock is listed";
}

TEST_F(Accessibility, TheSunIsCalledTheMoonFromBedtimeUntilTheWalk)
{
    form.B_Sleep_Click();
    // Confirms the picture first, since the name is expected to change together with it.
    ASSERT_TRUE(shown(form.Im_sun).endsWith(QStringLiteral("moon02.ico")));
    EXPECT_NE(stageChild(QStringLiteral("Луна")), nullptr);
    EXPECT_EQ(stageChild(QStringLiteral("Солнце")), nullptr);
    form.B_Go_Click();
    ASSERT_TRUE(shown(form.Im_sun).endsWith(QStringLiteral("sun.ico")));
    EXPECT_NE(stageChild(QStringLiteral("Солнце")), nullptr);
    EXPECT_EQ(stageChild(QStringLiteral("Луна")), nullptr);
}

TEST_F(Accessibility, PressingThePetDoesWhatAClickDoes)
{
    form.B_death_Click();
    press(stageChild(QStringLiteral("Питомец")));
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.Image1.picture.name, QStringLiteral("d2.bmp"));
}

TEST_F(Accessibility, PressingASpareLifeSpendsItAndItLeavesTheTree)
{
    // The interface is kept past the spending on purpose: a client may still hold it after the
    // life has left the tree, and it must then report itself invisible, offer no action and ignore
    // a press.
    QAccessibleInterface* life = stageChild(QStringLiteral("Запасная жизнь 2"));
    press(life);
    EXPECT_EQ(form.Lives, 2);
    EXPECT_FALSE(form.Image5.visible);
    EXPECT_EQ(game.shared.PetState, PetState::B);
    EXPECT_EQ(stageChild(QStringLiteral("Запасная жизнь 2")), nullptr);
    EXPECT_TRUE(life->state().invisible);
    EXPECT_TRUE(life->actionInterface()->actionNames().isEmpty()) << "a spent life still offers its action";
    life->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(form.Lives, 2) << "a spent life was pressed again";
}

// The sun has no action interface at all, while the pet offers pressing and nothing else.
TEST_F(Accessibility, OnlyThePetAndTheLivesCanBePressed)
{
    EXPECT_EQ(stageChild(QStringLiteral("Солнце"))->actionInterface(), nullptr);
    EXPECT_EQ(stageChild(QStringLiteral("Питомец"))->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
}

TEST_F(Accessibility, EachGaugeIsNamedByItsHeadingAndReportsItsValue)
{
    const struct { const char* slider; const char* heading; int value; } gauges[] = {
        {"Slider1", "Бодрость", 99},
        {"Slider2", "Сытость", 42},
    };
    // The tick takes one from each vital, so 43 is read as 42 and the untouched Vigour of 100 as
    // 99.
    game.shared.Satiety = 43;
    driver.dispatch([this] { form.Timer5_Timer(); });
    for (const auto& g : gauges) {
        QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(window.findChild<QSlider*>(g.slider));
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->role(), QAccessible::Slider);
        EXPECT_EQ(gauge->text(QAccessible::Name), QString::fromUtf8(g.heading));
        ASSERT_NE(gauge->valueInterface(), nullptr);
        EXPECT_EQ(gauge->valueInterface()->currentValue().toInt(), g.value) << g.slider;
    }
}

TEST_F(Accessibility, ReturnAndEnterPressTheFocusedButtonAsSpaceDoes)
{
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        // Put back to G for each key; otherwise the D left by the first key would let the others
        // pass without doing anything.
        game.shared.PetState = PetState::G;
        auto* button = window.findChild<QPushButton*>(QStringLiteral("B_death"));
        button->setFocus();
        QTest::keyClick(button, key);
        EXPECT_EQ(game.shared.PetState, PetState::D) << "key " << key;
        EXPECT_EQ(QApplication::focusWidget(), button) << "key " << key;
    }
}

TEST_F(Accessibility, ThePetIsDescribedByWhatThePlayerGotItDoing)
{
    // Each row is played through the game's own handlers, one after the other on one game.
    const struct { const char* play; std::function<void()> act; const char* description; } activities[] = {
        {"a fresh game", [] {}, "Вылупляется из яйца"},
        {"the walk button", [this] { form.B_Go_Click(); }, "Гуляет"},
        {"the sleep button", [this] { form.B_Sleep_Click(); }, "Спит"},
        {"porridge", [this] { form.B_food_Click(); game.form2.Image1_Click(); }, "Ест кашу"},
        {"ice cream", [this] { form.B_food_Click(); game.form2.Image2_Click(); }, "Ест мороженое"},
        {"the drink", [this] { form.B_food_Click(); game.form2.Image3_Click(); }, "Пьёт напиток"},
        {"an empty stomach", [this] { form.B_Go_Click(); game.shared.Satiety = 1; form.Timer5_Timer(); },
         "Голоден и просит есть"},
        {"the medicine button", [this] { form.B_med_Click(); }, "Принимает лекарство"},
        {"the robot meeting the pet", [this] {
            // Placing the robot at the pet's own left edge makes the next robot tick find them
            // together.
            form.B_robot_Click();
            form.Im_robot.left = form.Image1.left;
            form.Timer2_Timer();
        }, "Играет с роботом"},
        {"the play button", [this] { form.B_play_Click(); }, "Уворачивается от падающих предметов"},
        {"the death button", [this] { form.B_death_Click(); }, "Умер"},
    };
    // The order of the rows matters, since each starts from what the last one left. The empty
    // stomach row presses the walk button first because the vitals clock spares a pet in state E:
    // without that, satiety falling from 1 to 0 would not make it hungry.
    for (const auto& a : activities) {
        driver.dispatch(a.act);
        QAccessibleInterface* pet = stageChild(QStringLiteral("Питомец"));
        ASSERT_NE(pet, nullptr) << a.play;
        EXPECT_EQ(pet->text(QAccessible::Description), QString::fromUtf8(a.description)) << a.play;
    }
}

TEST_F(Accessibility, ARobotParkedBeyondTheEdgeAndAHiddenMenusFoodsAreNotShowing)
{
    // Where the robot rests after a walk: two of its pixels still inside the window.
    form.Im_robot.left = -450;
    EXPECT_EQ(stageChild(QStringLiteral("Робот")), nullptr);
    // The robot is 32 pixels, or 480 units, wide. At -450 only 30 units, two pixels, are inside;
    // at -200 it is 280 units, more than the half of 240.
    form.Im_robot.left = -200;
    EXPECT_NE(stageChild(QStringLiteral("Робот")), nullptr) << "more than half of it is in";

    driver.dispatch([this] { form.B_food_Click(); });
    FoodMenuWindow* shown = foodMenuWindow();
    ASSERT_NE(shown, nullptr);
    QAccessibleInterface* foods = QAccessible::queryAccessibleInterface(shown->findChild<StageView*>());
    ASSERT_EQ(foods->childCount(), 3);
    // Taken while the menu is open and asked again after it closes, to see that an interface
    // already held follows the menu out of sight.
    QAccessibleInterface* pot = foods->child(0);
    EXPECT_FALSE(pot->state().invisible);
    // Choosing a food hides the menu window without destroying it, so its stage can still be asked
    // for children and must have none.
    driver.dispatch([this] { game.form2.Image1_Click(); });
    ASSERT_FALSE(shown->isVisible());
    EXPECT_TRUE(pot->state().invisible) << "a food of the hidden menu reports showing";
    EXPECT_EQ(foods->childCount(), 0);
}

TEST_F(Accessibility, EachGaugeSaysItsValueInWords)
{
    // One more than the words below say, as the tick drains each vital before the gauges are set.
    game.shared.Vigour = 65;
    game.shared.Satiety = 43;
    driver.dispatch([this] { form.Timer5_Timer(); });
    const struct { const char* slider; const char* words; } gauges[] = {
        {"Slider1", "Бодрость 64 из 100"},
        {"Slider2", "Сытость 42 из 100"},
    };
    for (const auto& g : gauges) {
        QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(window.findChild<QSlider*>(g.slider));
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->text(QAccessible::Description), QString::fromUtf8(g.words)) << g.slider;
    }
    auto* vigour = window.findChild<QSlider*>(QStringLiteral("Slider1"));
    // Moves only the thumb; the game's Vigour stays at 64, so a description of 10 must come from
    // the slider.
    vigour->setSliderPosition(10);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(vigour)->text(QAccessible::Description),
              QStringLiteral("Бодрость 10 из 100")) << "a dragged thumb is said where it stands";
}

// The English translation, installed before the game is built.
struct InstalledEnglish {
    // Holds the translator for as long as the test lives; null if none could be installed.
    std::unique_ptr<QTranslator> translation = installTranslation(QLocale(QStringLiteral("en_GB")));
};

// The order of the bases is essential: the first is built first and destroyed last, so the
// translation is in place before the game and window are made and outlasts them.
class InEnglish : public InstalledEnglish, public Accessibility {};

TEST_F(InEnglish, ThePetTheMoonAndTheGaugesAreSaidInEnglish)
{
    ASSERT_NE(translation, nullptr);
    form.B_Sleep_Click();
    // Overwrites the sleep state but leaves the moon up, so one tick can check the meal and the
    // moon together. State E with food C is what gets described as ice cream, and the tick leaves
    // an eating pet's state alone.
    game.shared.PetState = PetState::E;
    game.shared.FoodKind = FoodKind::C;
    game.shared.Vigour = 65;
    driver.dispatch([this] { form.Timer5_Timer(); });
    QAccessibleInterface* pet = stageChild(QStringLiteral("Pet"));
    // On failure prints the names the stage does have, which shows whether they stayed
    // untranslated.
    ASSERT_NE(pet, nullptr) << qPrintable(stageChildren().join(u'\n'));
    EXPECT_EQ(pet->text(QAccessible::Description), QStringLiteral("Eating ice cream"));
    EXPECT_NE(stageChild(QStringLiteral("Moon")), nullptr);
    QAccessibleInterface* vigour = QAccessible::queryAccessibleInterface(window.findChild<QSlider*>(QStringLiteral("Slider1")));
    EXPECT_EQ(vigour->text(QAccessible::Description), QStringLiteral("Vigour 64 of 100"));
}

} // namespace
