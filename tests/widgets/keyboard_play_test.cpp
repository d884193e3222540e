/*
 * Plays the main window and its food menu from the keyboard and checks where the focus goes, what
 * the keys do and when the focus ring shows. The stage is one widget that draws several images, so
 * the place of the keyboard is either a widget or the image the stage has framed, and the helpers
 * answer both with one name. The first fixture sends keys and reads the result at once. The second
 * runs play time on a fake clock, wake by wake, and keeps the falling objects off the pet until a
 * case wants a hit.
 */
#include "main_window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Expected at the spot where a ring would be black, to show that an unringed menu has its plain
// background there.
const QRgb MenuColour = qRgb(0, 192, 192);

// Where the keyboard is: the focused widget's name, or the framed image's while the stage has the focus.
QString focusedIn(const StageView* stage)
{
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget the answer is still a name, so a comparison fails with a readable
    // word.
    if (!focus)
        return QStringLiteral("nothing");
    return focus == stage ? stage->focusFrame() : focus->objectName();
}

class KeyboardPlay : public MainWindowTest {
protected:
    QString focused() const { return focusedIn(stage()); }

    // The focus at each step from where it is now, one key at a time.
    QStringList walk(Qt::Key key, int steps) const
    {
        QStringList seen;
        for (int i = 0; i < steps; ++i) {
            // The focused widget is looked up for each key, since the key before may have moved
            // the focus between the stage and a control.
            QTest::keyClick(QApplication::focusWidget(), key);
            seen << focused();
        }
        return seen;
    }

    void press(Qt::Key key) const { QTest::keyClick(QApplication::focusWidget(), key); }
};

TEST_F(KeyboardPlay, FocusStartsOnTheDieButtonTabFollowsTheDesignOrderThenThePetAndTheLivesAndBacktabComesBack)
{
    ASSERT_EQ(focused(), QStringLiteral("B_death"));
    // The round has 14 stops, nine controls after B_death and four images, so 15 steps from
    // B_death go once round and one further. Backtab then enters the stage at its last image,
    // Image6, not at the pet.
    EXPECT_EQ(walk(Qt::Key_Tab, 15), (QStringList{"B_Sleep", "B_Go", "B_play", "B_robot", "B_food", "Command1", "B_med",
                                                   "Slider1", "Slider2", "Image1", "Image4", "Image5", "Image6",
                                                   "B_death", "B_Sleep"}));
    EXPECT_EQ(walk(Qt::Key_Backtab, 7), (QStringList{"B_death", "Image6", "Image5", "Image4", "Image1", "Slider2", "Slider1"}));
}

TEST_F(KeyboardPlay, HiddenImagesAreSkippedAndAStageWithNoneShowingIsPassedOver)
{
    form.Image4_Click();
    form.Image1.visible = false;
    // An empty act: the fields were changed directly, and this sync is what tells the window about
    // them.
    driver.dispatch([] {});
    widget<QWidget>("Slider2")->setFocus();
    EXPECT_EQ(walk(Qt::Key_Tab, 3), (QStringList{"Image5", "Image6", "B_death"}));
    EXPECT_EQ(walk(Qt::Key_Backtab, 2), (QStringList{"Image6", "Image5"}));

    form.Image5.visible = false;
    form.Image6.visible = false;
    // The stage has the focus here, framed on Image5, so this sync has to move the keyboard off
    // it.
    driver.dispatch([] {});
    EXPECT_EQ(focused(), QStringLiteral("B_death")) << "the keyboard stayed on a stage that shows nothing it plays";
    widget<QWidget>("Slider2")->setFocus();
    EXPECT_EQ(walk(Qt::Key_Tab, 1), QStringList{"B_death"});
    EXPECT_EQ(walk(Qt::Key_Backtab, 1), QStringList{"Slider2"});
}

TEST_F(KeyboardPlay, SpaceReturnAndEnterSpendTheFramedLifeAndTheFramePassesToTheNext)
{
    widget<QWidget>("Slider2")->setFocus();
    // The first Tab enters the stage on the pet and the second reaches the first spare life.
    walk(Qt::Key_Tab, 2);
    ASSERT_EQ(focused(), QStringLiteral("Image4"));
    // The rows depend on each other: the image framed after one press is the one the next row
    // spends, and the lives count down from three. After the last life the frame goes round to the
    // pet.
    const struct { Qt::Key key; const char* life; const char* next; int lives; } presses[] = {
        {Qt::Key_Space, "Image4", "Image5", 2},
        {Qt::Key_Return, "Image5", "Image6", 1},
        {Qt::Key_Enter, "Image6", "Image1", 0},
    };
    for (const auto& p : presses) {
        ASSERT_EQ(focused(), QString::fromLatin1(p.life));
        press(p.key);
        EXPECT_EQ(form.Lives, p.lives) << p.life;
        EXPECT_FALSE(game.scene.at(QString::fromLatin1(p.life)).visible) << p.life;
        EXPECT_EQ(game.shared.PetState, PetState::B);
        EXPECT_EQ(focused(), QString::fromLatin1(p.next)) << "after " << p.life;
    }
}

TEST_F(KeyboardPlay, ReturnOnThePetGetsADeadPetUpAndAHeldKeyPressesOnce)
{
    form.B_death_Click();
    widget<QWidget>("Slider2")->setFocus();
    walk(Qt::Key_Tab, 1);
    ASSERT_EQ(focused(), QStringLiteral("Image1"));
    press(Qt::Key_Return);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.Image1.picture.name, QStringLiteral("d2.bmp"));

    form.B_death_Click();
    // A press without a release, so the key counts as held when the repeats arrive.
    QTest::keyPress(stage(), Qt::Key_Space, Qt::NoModifier);
    // The last argument marks the event as an automatic repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(stage(), &repeat);
    EXPECT_EQ(game.shared.PetState, PetState::G);
    // The state is moved off G by hand, because a repeat that pressed the pet while it was already
    // G could go unseen.
    game.shared.PetState = PetState::D;
    QApplication::sendEvent(stage(), &repeat);
    EXPECT_EQ(game.shared.PetState, PetState::D) << "a repeat of a held key pressed the pet again";
}

TEST_F(KeyboardPlay, TheFramedPetIsTheFocusedButtonThatAScreenReaderNamesAndDescribes)
{
    // Set inside an act, so the stage is synced before the description is read.
    driver.dispatch([this] { game.shared.PetState = PetState::G; });
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(stage());
    // The buttons have the focus at this point, so the stage must not report a focused image.
    EXPECT_EQ(view->focusChild(), nullptr);
    widget<QWidget>("Slider2")->setFocus();
    walk(Qt::Key_Tab, 1);
    QAccessibleInterface* pet = view->focusChild();
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->text(QAccessible::Name), QStringLiteral("Питомец"));
    EXPECT_EQ(pet->role(), QAccessible::Button);
    EXPECT_EQ(pet->text(QAccessible::Description), QStringLiteral("Гуляет"));
    EXPECT_TRUE(pet->state().focusable && pet->state().focused);
    walk(Qt::Key_Tab, 1);
    ASSERT_NE(view->focusChild(), nullptr);
    EXPECT_EQ(view->focusChild()->text(QAccessible::Name), QStringLiteral("Запасная жизнь 1"));
    // The same interface is asked again after the frame moved on, so its state must follow the
    // frame and not stay as first read.
    EXPECT_FALSE(pet->state().focused);
}

// Whether the focus frame rings the image in the grab: black two pixels outside its left edge.
bool ringed(const QImage& shot, const Element& image)
{
    const QRect place = pixelRect(image);
    // An image whose left edge is at pixel 100 is checked at 97, halfway down, where 98 and 99 lie
    // between. The image's place is used unshifted, so the shot must begin where the stage does.
    return shot.pixel(place.left() - 3, place.center().y()) == qRgb(0, 0, 0);
}

TEST_F(KeyboardPlay, TheStagesRingShowsWithTheKeyboardAndGoesWithAClick)
{
    widget<QWidget>("Slider2")->setFocus();
    walk(Qt::Key_Tab, 1);
    EXPECT_TRUE(ringed(window.grab().toImage(), form.Image1));
    QTest::mouseClick(stage(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(focused(), QStringLiteral("Image1")) << "a click took the focus from the stage";
    EXPECT_FALSE(ringed(window.grab().toImage(), form.Image1)) << "the ring stayed after a click";
    // Shift alone neither moves the frame nor presses anything, so the ring's return comes from a
    // key having been used.
    press(Qt::Key_Shift);
    EXPECT_TRUE(ringed(window.grab().toImage(), form.Image1)) << "the ring did not come back with a key";
}

TEST_F(KeyboardPlay, TheRingWalksWithThePetAndLeavesNothingBehind)
{
    widget<QWidget>("Slider2")->setFocus();
    walk(Qt::Key_Tab, 1);
    // Reads the pixels on the screen. A grab of the widget would draw it afresh and could not show
    // a ring left behind.
    const auto shown = [this] { return window.screen()->grabWindow(window.winId()).toImage(); };
    // A copy, because the old place is still needed after the pet has moved.
    const Element before = form.Image1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ringed(shown(), before); }));
    // The move of 20 pixels is wide enough that the new ring's left edge is clear of the old spot
    // that is checked last.
    driver.dispatch([this] { form.Image1.left += 20 * TwipsPerPixel; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ringed(shown(), form.Image1); })) << "the ring did not follow the pet";
    EXPECT_FALSE(ringed(shown(), before)) << "the ring was left where the pet stood";
}

TEST_F(KeyboardPlay, AMenuOpenedWithTheMouseLooksAsWithoutAFocusFrameUntilAKeyIsPressed)
{
    QTest::mouseClick(widget<QPushButton>("B_food"), Qt::LeftButton);
    FoodMenuWindow* menu = foodMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    auto* foods = menu->findChild<StageView*>();
    // The stage must have the focus already, or a missing ring would say nothing about the mouse.
    ASSERT_TRUE(foods->hasFocus());
    const QImage opened = menu->grab().toImage();
    const QString framed = foods->focusFrame();
    // Taking the frame away gives the picture to compare with; the name kept above puts it back
    // before the key is tried.
    foods->setFocusFrame({});
    EXPECT_EQ(opened, menu->grab().toImage()) << "the menu opened by a click differs from the menu with no frame";
    const Element& pot = game.menuScene.at(QStringLiteral("Image1"));
    EXPECT_EQ(opened.pixel(pixelRect(pot).left() - 3, pixelRect(pot).center().y()), MenuColour);

    foods->setFocusFrame(framed);
    QTest::keyClick(foods, Qt::Key_Right);
    const QImage moved = menu->grab().toImage();
    // Right moves the frame from the first pot to the second, so the ring appears there and not on
    // the pot framed at opening.
    EXPECT_TRUE(ringed(moved, game.menuScene.at(QStringLiteral("Image2")))) << "no ring after a key in the menu";
    EXPECT_FALSE(ringed(moved, pot));
}

TEST_F(KeyboardPlay, AMenuOpenedFromTheKeyboardRingsThePotAtOnce)
{
    widget<QPushButton>("B_food")->setFocus();
    press(Qt::Key_Space);
    FoodMenuWindow* menu = foodMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // No further key is sent: the Space that opened the menu is enough to show the ring.
    EXPECT_TRUE(ringed(menu->grab().toImage(), game.menuScene.at(QStringLiteral("Image1"))));
}

// Play time on the game's own clock, started from the keyboard on the walking pet, the
// falling clock and padlock held above the stage unless a case drops one on the pet.
class KeyboardPlayTime : public PacedMainWindowTest {
public:
    // Expectations are used here because GoogleTest's fatal assertions return from the function,
    // which a constructor does not allow. The hatching is lived through before the focus is
    // watched.
    KeyboardPlayTime()
    {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        liveUntil(6000);
        EXPECT_EQ(game.shared.PetState, PetState::G) << "the pet has not hatched";
        // Recorded as it happens, since a gauge that held the focus for a moment would not show in
        // a check at the end.
        QObject::connect(qApp, &QApplication::focusChanged, &window, [this](QWidget*, QWidget* now) {
            if (qobject_cast<QSlider*>(now))
                gaugesFocused << now->objectName();
        });
    }

    StageView* stage() const { return window.findChild<StageView*>(); }
    std::string focused() const { return focusedIn(stage()).toStdString(); }
    void press(Qt::Key key) const { QTest::keyClick(QApplication::focusWidget(), key); }
    // Play time disables the button and its end enables it again, so this serves as the sign of
    // both.
    bool buttonsBack() const { return form.B_play.enabled; }

    void play()
    {
        window.findChild<QPushButton*>(QStringLiteral("B_play"))->setFocus(Qt::TabFocusReason);
        // Cleared after the focus is on the button, so that moves made on the way there do not
        // count.
        gaugesFocused.clear();
        press(Qt::Key_Space);
        ASSERT_FALSE(buttonsBack()) << "play time did not start";
    }

    // Runs the clock wake by wake up to the game time, or until the condition holds.
    void liveUntil(qint64 ms, const std::function<bool()>& done = {})
    {
        // Each turn stops at the next wake, or at the end time if that is sooner or no wake is
        // pending. The condition is tried between wakes, so the clock rests at the wake that
        // fulfilled it; an empty function means no condition.
        while (clock.now() < Start + ms && !(done && done())) {
            clock.advanceTo(std::min(clock.nextWake().value_or(Start + ms), Start + ms));
            if (!holdingUp)
                continue;
            for (Element* object : {&form.I4, &form.I5})
                object->top = -object->height;
        }
    }
    void liveFor(qint64 ms) { liveUntil(clock.now() - Start + ms); }

    // The clock let go just above the pet, to touch it at its next fall.
    void dropTheClockOnThePet()
    {
        // Without this the next turn of liveUntil would lift the object up again.
        holdingUp = false;
        form.I4.left = form.Image1.left;
        form.I4.top = form.Image1.top - form.I4.height;
    }

protected:
    bool holdingUp = true;
    QStringList gaugesFocused;  // each gauge, every time it took the focus since Play was pressed
};

TEST_F(KeyboardPlayTime, PlayFocusesAndFramesThePetWhereTheArrowsSteerItAndNoGaugeHasTheFocusUntilTheEnd)
{
    // The stage keeps its frame where the player last left it: on the second spare life.
    window.findChild<QSlider*>(QStringLiteral("Slider2"))->setFocus(Qt::TabFocusReason);
    // From Slider2 the three steps are Image1, Image4 and Image5.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "Image5");
    play();
    EXPECT_EQ(focused(), "Image1");
    QAccessibleInterface* pet = QAccessible::queryAccessibleInterface(stage())->focusChild();
    ASSERT_NE(pet, nullptr) << "a screen reader finds nothing focused on the stage";
    EXPECT_EQ(pet->text(QAccessible::Name), QStringLiteral("Питомец"));
    EXPECT_TRUE(pet->state().focused);
    EXPECT_TRUE(ringed(window.grab().toImage(), form.Image1)) << "the pet has no focus frame";

    for (const auto& [key, way] : {std::pair{Qt::Key_Left, -1}, std::pair{Qt::Key_Right, 1}, std::pair{Qt::Key_Left, -1}}) {
        const float from = form.Image1.left;
        press(key);
        liveFor(1000);
        // One key press, released at once, keeps the pet walking for the whole second: five steps
        // of 100. For Left the difference is -500, and the factor -1 makes it 500.
        EXPECT_EQ((form.Image1.left - from) * float(way), 5 * 100.0f) << "the pet was not steered by key " << key;
        EXPECT_EQ(focused(), "Image1") << "key " << key << " moved the focus";
    }

    // Play began at 6000 and lasts twenty seconds, so a limit of 30000 leaves room to spare.
    liveUntil(30000, [this] { return buttonsBack(); });
    EXPECT_TRUE(buttonsBack()) << "play time never ended";
    EXPECT_EQ(focused(), "B_play");
    EXPECT_TRUE(gaugesFocused.isEmpty()) << "a gauge took the focus: " << gaugesFocused.join(u' ').toStdString();
}

// What the player did with the focus in play time, and whether the clock then cut play
// time short or the twenty seconds ran out.
struct PlayEnding {
    const char* name;
    std::function<void(KeyboardPlayTime&)> meanwhile;
    // Decides whether the object is dropped on the pet, and so which of the two endings the test
    // demands.
    bool clockHits;
    const char* focusAfter;
};

void PrintTo(const PlayEnding& c, std::ostream* out)
{
    *out << c.name;
}

class PlayEndings : public KeyboardPlayTime, public ::testing::WithParamInterface<PlayEnding> {};

// Focus still on the pet goes back to the Play button; focus the player moved elsewhere stays put.
// The rows mix both endings, and the pet left focused until time runs out is covered by the test
// above.
const PlayEnding Endings[] = {
    {"TheClockHitsThePetLeftFocused", [](KeyboardPlayTime&) {}, true, "B_play"},
    {"BacktabToTheSatietyGaugeStaysThere", [](KeyboardPlayTime& t) { t.press(Qt::Key_Backtab); }, false, "Slider2"},
    {"TabToTheFirstSpareLifeStaysThere", [](KeyboardPlayTime& t) { t.press(Qt::Key_Tab); }, true, "Image4"},
};

TEST_P(PlayEndings, TheFocusComesBackToPlayWithTheButtonsFromThePetOnly)
{
    const PlayEnding& c = GetParam();
    play();
    liveFor(500);
    c.meanwhile(*this);
    if (c.clockHits)
        dropTheClockOnThePet();
    liveUntil(30000, [this] { return buttonsBack(); });
    ASSERT_TRUE(buttonsBack()) << "play time never ended";
    // The buttons come back either way. After a hit playTime() is still true, after the full
    // twenty seconds it is false, so this catches a case that ended for the wrong reason.
    ASSERT_EQ(form.playTime(), c.clockHits) << "play time ended otherwise than the case says";
    EXPECT_EQ(focused(), c.focusAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayEndings, ::testing::ValuesIn(Endings),
                         [](const ::testing::TestParamInfo<PlayEnding>& info) { return std::string(info.param.name); });

} // namespace
