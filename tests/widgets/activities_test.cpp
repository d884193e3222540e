/*
 * Drives the pet's main window and its food menu through simulated mouse clicks, keys,
 * accessibility actions and direct timer calls, then checks the shared game state, the widgets and
 * the drawn pixels. Most paths start with a press on B_food or B_play. A food chosen from the
 * menu, by whichever input, ends in the same state: the food recorded, the pet in state E and the
 * menu hidden. Hiding keeps the menu object for the next opening, while closing destroys it. Timer
 * handlers run inside driver.dispatch, so a test can step the clocks without waiting for them.
 */
#include "main_window_fixture.h"

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QThread>
#include <QWindow>

namespace {

// qRgb gives full alpha. Comparisons that mask with 0xffffff leave the alpha byte out, so they
// hold for grabbed images with or without an alpha channel.
const QRgb MenuColour = qRgb(0, 192, 192);

class ActivitiesTest : public MainWindowTest {
protected:
    // Null until the first opening and again after a close. A hidden menu still yields its
    // pointer, so test isVisible() to learn whether it is open.
    FoodMenuWindow* menu() const { return foodMenuWindow(); }
    void press(const char* button) { QTest::mouseClick(widget<QPushButton>(button), Qt::LeftButton); }
    // Clicks the middle of a picture, found from the game's own scene rather than from fixed
    // coordinates, so the tests follow a changed layout. The click goes to the StageView inside
    // the menu, and shown must not be null.
    void clickMenuPicture(FoodMenuWindow* shown, const char* name)
    {
        const QRect place = pixelRect(game.menuScene.at(QString::fromLatin1(name)));
        QTest::mouseClick(shown->findChild<StageView*>(), Qt::LeftButton, Qt::NoModifier, place.center());
    }
    QList<QPushButton*> buttons() const { return window.findChildren<QPushButton*>(); }
    // The count of 8 matters: all_of on an empty list is true, so a failed lookup would otherwise
    // pass. allEnabled(false) means that all eight are disabled, which is not the opposite of
    // allEnabled(true): with a mixed set both return false.
    bool allEnabled(bool on) const
    {
        const auto all = buttons();
        return all.size() == 8 && std::all_of(all.begin(), all.end(), [on](QPushButton* b) { return b->isEnabled() == on; });
    }
};

TEST_F(ActivitiesTest, TheFeedButtonOpensTheMenuWindowBesideTheMainWindow)
{
    EXPECT_EQ(menu(), nullptr) << "created on first use";
    // Must come before the press, because the menu's place is worked out from the main window's.
    // Here 100 pixels are free on the left, too few for a menu 251 wide.
    window.move(100, 40);
    press("B_food");
    FoodMenuWindow* shown = menu();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Food"));
    const QList<QSize> sizes = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    // Given once the menu's first frame is shown.
    EXPECT_TRUE(QTest::qWaitFor([shown] { return !shown->windowIcon().isNull(); })) << "the menu lacks the game's icon";
    EXPECT_EQ(shown->windowIcon().availableSizes(), sizes) << "the menu lacks the game's icon";
    EXPECT_EQ(window.windowIcon().availableSizes(), sizes);
    EXPECT_TRUE(shown->isWindow());
    // The tie between the windows is made on the native window handles, not by widget parentage,
    // so Qt's parent-child deletion does not cover the menu.
    EXPECT_EQ(shown->parentWidget(), nullptr);
    ASSERT_NE(shown->windowHandle(), nullptr);
    EXPECT_EQ(shown->windowHandle()->transientParent(), window.windowHandle()) << "the menu is not transient for the main window";
    EXPECT_EQ(shown->size(), QSize(251, 170));
    // The offscreen screen, 800 pixels wide, has room on neither side: the menu covers
    // the main window's client area at the screen's right edge, none of its title bar.
    const QRect available = window.screen()->availableGeometry();
    // QRect::right() is the last column inside the rectangle, for both operands, so plain equality
    // means flush with the edge.
    EXPECT_EQ(shown->frameGeometry().right(), available.right());
    EXPECT_EQ(shown->frameGeometry().top(), window.geometry().top());
    EXPECT_TRUE(available.contains(shown->frameGeometry()));

    const QImage drawn = shown->grab().toImage();
    EXPECT_EQ(drawn.pixel(2, 2) & 0xffffff, MenuColour & 0xffffff);
    auto* label = shown->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Меню"));
    EXPECT_EQ(label->geometry(), QRect(88, 24, 73, 25));
    // QFontInfo reports the font that was really matched, while label->font() reports the one
    // asked for. A missing font therefore fails here, though the request itself is right.
    EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(label->font().pointSize(), 18);
    EXPECT_TRUE(QFontInfo(label->font()).bold());
    // A point just inside the label's corner, clear of the text, must show the menu's colour: the
    // label paints no background of its own.
    EXPECT_EQ(drawn.pixel(label->geometry().topLeft() + QPoint(1, 1)) & 0xffffff, MenuColour & 0xffffff);
}

TEST_F(ActivitiesTest, TheMenuPicturesAreDrawnStretchedAndCrisp)
{
    press("B_food");
    FoodMenuWindow* shown = menu();
    ASSERT_NE(shown, nullptr);
    const QImage drawn = shown->grab().toImage();
    for (const char* name : {"Image1", "Image2", "Image3"}) {
        const Element& e = game.menuScene.at(QString::fromLatin1(name));
        const QImage picture = e.picture.image.convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull()) << name;
        const QRect place = pixelRect(e);
        for (const QPoint at : {QPoint(0, 0), QPoint(31, 31), QPoint(16, 9), QPoint(5, 27)}) {
            // Scales a point of the 32 x 32 art to its place on screen. In a place 64 wide, art
            // column 31 lands on 31 * 64 / 32 = 62, the first of the two columns that show it.
            // Smoothing during the stretch would mix neighbouring colours and break the exact
            // match.
            const QPoint there = place.topLeft() + QPoint(at.x() * place.width() / 32, at.y() * place.height() / 32);
            EXPECT_EQ(drawn.pixel(there) & 0xffffff, picture.pixel(at) & 0xffffff) << name << " at " << at.x() << "," << at.y();
        }
    }
}

TEST_F(ActivitiesTest, EachMenuPictureChoosesItsFoodAndHidesTheMenu)
{
    const struct { const char* picture; FoodKind food; int gain; } choices[] = {
        {"Image1", FoodKind::K, 30}, {"Image2", FoodKind::C, 20}, {"Image3", FoodKind::B, 0},
    };
    for (const auto& choice : choices) {
        press("B_food");
        FoodMenuWindow* shown = menu();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(shown->isVisible());
        const QPoint place = shown->pos();
        // Read afresh in each round because the gains add up: 30 after the first choice, 50 after
        // the second and still 50 after the third.
        const int satiety = game.shared.Satiety;
        clickMenuPicture(shown, choice.picture);
        EXPECT_EQ(game.shared.FoodKind, choice.food);
        EXPECT_EQ(game.shared.PetState, PetState::E);
        EXPECT_EQ(game.shared.Satiety, satiety + choice.gain);
        EXPECT_FALSE(shown->isVisible()) << choice.picture;
        // The same pointer and position after each choice show that the next press on B_food
        // reuses this window, with the place the player left it in.
        EXPECT_EQ(menu(), shown) << "hidden, not destroyed";
        EXPECT_EQ(shown->pos(), place);
    }
}

TEST_F(ActivitiesTest, TheCloseBoxDestroysTheMenuAndTheNextOpeningPlacesItAfresh)
{
    press("B_food");
    // A QPointer turns null when its object is deleted, so the destruction can be checked without
    // touching freed memory.
    QPointer<FoodMenuWindow> first = menu();
    ASSERT_TRUE(first);
    first->move(first->pos() + QPoint(0, 40));
    const auto state = game.shared.PetState;
    first->close();
    // The game's record changes during close() itself, before the widget is deleted, so it may be
    // checked without running events.
    EXPECT_EQ(game.form2.window, MenuWindow::NotCreated);
    EXPECT_EQ(game.shared.PetState, state);
    QTest::qWait(0);
    // A deferred deletion waits for an event loop, and the test body runs none of its own.
    // Delivering these events by hand settles the matter before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the closed menu is destroyed";

    // Moves the main window while no menu exists. A place remembered from the first opening would
    // not follow this shift.
    window.move(window.pos() + QPoint(-30, 0));
    press("B_food");
    FoodMenuWindow* second = menu();
    ASSERT_NE(second, nullptr);
    // right() is the window's last column, so the next one is the first free: a frame over columns
    // 0 to 299 puts the menu at 300, with neither gap nor overlap.
    EXPECT_EQ(second->frameGeometry().left(), window.frameGeometry().right() + 1);
}

TEST_F(ActivitiesTest, AScreenReaderFindsTheThreeFoodsAndCanChooseOne)
{
    press("B_food");
    FoodMenuWindow* shown = menu();
    ASSERT_NE(shown, nullptr);
    QAccessibleInterface* pictures = QAccessible::queryAccessibleInterface(shown->findChild<StageView*>());
    ASSERT_NE(pictures, nullptr);
    QStringList names;
    for (int i = 0; i < pictures->childCount(); ++i)
        names << pictures->child(i)->text(QAccessible::Name);
    EXPECT_EQ(names, (QStringList{"Каша", "Мороженое", "Напиток"}));
    QAccessibleInterface* drink = pictures->child(2);
    ASSERT_NE(drink->actionInterface(), nullptr);
    // Triggers the food through the accessibility interface without any mouse event, and must end
    // as a click does. Index 2 is the drink by the order of names checked above.
    drink->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(game.shared.FoodKind, FoodKind::B);
    EXPECT_EQ(game.shared.PetState, PetState::E);
    EXPECT_FALSE(shown->isVisible());
}

TEST_F(ActivitiesTest, ADraggedGaugeIsPutBackByTheNextVitalsTick)
{
    auto* gauge = widget<QSlider>("Slider1");
    // Brings the gauge in line with the vitals first, so that shown is a value set by the clock.
    driver.dispatch([this] { form.Timer5_Timer(); });
    const int shown = gauge->value();
    // With 60 shown, Vigour becomes 61 and the tick brings 60 again. Code that moved the gauge
    // only when the vital's value changed would leave it at 10.
    game.shared.Vigour = qint16(shown + 1);  // the next tick brings the same value again
    gauge->setSliderPosition(10);
    // Runs no timer handler, so the dragged position has to survive it.
    driver.dispatch([] {});
    EXPECT_EQ(gauge->value(), 10) << "only the vitals clock moves the gauge";
    driver.dispatch([this] { form.Timer5_Timer(); });
    EXPECT_EQ(gauge->value(), shown);
}

TEST_F(ActivitiesTest, PlayTimeGreysOutTheButtonsUntilAStopOrTheEnd)
{
    press("B_play");
    EXPECT_TRUE(allEnabled(false));
    // Qt does not pass mouse clicks to a disabled widget's handlers, so the state must remain P.
    QTest::mouseClick(widget<QPushButton>("B_Go"), Qt::LeftButton);
    EXPECT_EQ(game.shared.PetState, PetState::P) << "a greyed-out button does nothing";

    // Lays the falling object exactly over the pet, so that the next fall tick meets it and stops
    // the game, without waiting for a real fall.
    form.I4.left = form.Image1.left;
    form.I4.top = form.Image1.top;
    driver.dispatch([this] { form.Timer3_Timer(); });
    EXPECT_TRUE(allEnabled(true)) << "a stop gives the buttons back";

    press("B_play");
    EXPECT_TRUE(allEnabled(false));
    driver.dispatch([this] { form.Timer4_Timer(); });
    EXPECT_TRUE(allEnabled(true)) << "the end gives them back";
    EXPECT_EQ(game.shared.PetState, PetState::G);
}

TEST_F(ActivitiesTest, AMenuLeftOpenStillTakesAChoiceDuringAGame)
{
    press("B_food");
    press("B_play");
    ASSERT_TRUE(allEnabled(false));
    FoodMenuWindow* shown = menu();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isVisible());
    // The menu is a window of its own and is not greyed out with the main window's buttons, so the
    // choice takes the state from P to E.
    clickMenuPicture(shown, "Image2");
    EXPECT_EQ(game.shared.PetState, PetState::E);
    EXPECT_EQ(game.shared.FoodKind, FoodKind::C);
}

TEST_F(ActivitiesTest, AClickActsOnReleaseOverThePictureItWasPressedOn)
{
    form.B_death_Click();
    const QPoint pet = centreOf(form.Image1);
    QTest::mousePress(stage(), Qt::LeftButton, Qt::NoModifier, pet);
    EXPECT_EQ(game.shared.PetState, PetState::D) << "nothing on press";
    // The release falls on another picture. Neither the state nor the number of lives may change,
    // which shows that press and release must hit the same picture.
    QTest::mouseRelease(stage(), Qt::LeftButton, Qt::NoModifier, centreOf(form.Image4));
    EXPECT_EQ(game.shared.PetState, PetState::D) << "released elsewhere: no click";
    EXPECT_EQ(form.Lives, 3);
    QTest::mousePress(stage(), Qt::LeftButton, Qt::NoModifier, pet);
    // Three pixels off the press point but still over the pet: the picture counts, not the exact
    // point.
    QTest::mouseRelease(stage(), Qt::LeftButton, Qt::NoModifier, pet + QPoint(3, 3));
    EXPECT_EQ(game.shared.PetState, PetState::G);
}

TEST_F(ActivitiesTest, CatchingUpAfterAShortDelayRunsEveryTickAndPaintsOnce)
{
    press("B_play");
    const float top = form.I4.top;
    // Created after the press, so the repaint caused by starting the game is not counted.
    QSignalSpy changes(&driver, &QtDriver::sceneChanged);
    // Blocks the thread, so no timer can fire and the ticks pile up until the dispatch below
    // catches up on them.
    QThread::msleep(100);  // the machine hiccups: about ten falls are due
    driver.dispatch([] {});
    // Each fall adds 20, so ten make 200. Asking for 9 * 20 = 180 leaves room for one tick that is
    // not yet due.
    EXPECT_GE(form.I4.top - top, 9 * 20) << "the objects kept their speed";
    EXPECT_EQ(changes.count(), 1);
}

// Presses the key where the keyboard focus is, as a player's keyboard would.
void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A failed ASSERT leaves just this helper, not the calling test. It keeps keyClick from being
    // given a null widget.
    ASSERT_NE(QApplication::focusWidget(), nullptr) << "nothing holds the keyboard focus";
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Whether a focus frame is drawn around the picture: a black ring two pixels clear of it.
bool framed(const QImage& drawn, const Element& picture)
{
    const QRect place = pixelRect(picture);
    // For a place starting at column 40, columns 39 and 38 are the gap and 37 is the ring. The gap
    // probe at 39 must show the menu's colour, so a solid black border does not pass as a ring.
    const QPoint left(place.left() - 3, place.center().y());
    const QPoint below(place.center().x(), place.bottom() + 4);
    const QPoint gap(place.left() - 1, place.center().y());
    return drawn.pixel(left) == qRgb(0, 0, 0) && drawn.pixel(below) == qRgb(0, 0, 0)
        && drawn.pixel(gap) == (MenuColour | 0xff000000);
}

TEST_F(ActivitiesTest, AWholeFeedingIsPlayedFromTheKeyboard)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (int i = 0; i < 5; ++i)
        type(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), widget<QPushButton>("B_food"));
    type(Qt::Key_Space);
    FoodMenuWindow* shown = menu();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitUntilActive(shown)) << "the menu opened without the keyboard";
    auto* foods = shown->findChild<StageView*>();
    EXPECT_EQ(QApplication::focusWidget(), foods);
    EXPECT_EQ(foods->focusFrame(), QStringLiteral("Image1"));

    // Remembers the pet's walking direction, to show later that arrow keys pressed in the menu did
    // not reach the main window's game.
    const int walk = form.WalkDx;
    // Each row starts from the focus left by the row before, the first from Image1. The rows cover
    // both wraps: Right from Image3 gives Image1, and Left from Image1 gives Image3. Tab and
    // Shift+Tab step like Right and Left.
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; const char* focus; const char* spoken; } moves[] = {
        {Qt::Key_Right, Qt::NoModifier, "Image2", "Мороженое"},
        {Qt::Key_Right, Qt::NoModifier, "Image3", "Напиток"},
        {Qt::Key_Right, Qt::NoModifier, "Image1", "Каша"},
        {Qt::Key_Left, Qt::NoModifier, "Image3", "Напиток"},
        {Qt::Key_Tab, Qt::NoModifier, "Image1", "Каша"},
        {Qt::Key_Tab, Qt::ShiftModifier, "Image3", "Напиток"},
        {Qt::Key_Left, Qt::NoModifier, "Image2", "Мороженое"},
    };
    for (const auto& move : moves) {
        type(move.key, move.modifiers);
        EXPECT_EQ(foods->focusFrame(), QString::fromLatin1(move.focus)) << "key " << move.key;
        // A screen reader finds the same food focused.
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(foods)->focusChild();
        ASSERT_NE(focused, nullptr) << "key " << move.key;
        EXPECT_EQ(focused->text(QAccessible::Name), QString::fromUtf8(move.spoken));
        EXPECT_TRUE(focused->state().focused);
        const QImage drawn = shown->grab().toImage();
        for (const char* food : {"Image1", "Image2", "Image3"}) {
            // Checks all three foods after each key, so a frame left behind on the previous food
            // fails as well as a missing one.
            EXPECT_EQ(framed(drawn, game.menuScene.at(QString::fromLatin1(food))), qstrcmp(food, move.focus) == 0)
                << food << " after key " << move.key;
        }
    }
    EXPECT_EQ(form.WalkDx, walk) << "an arrow key in the menu turned the pet";
    EXPECT_EQ(QApplication::focusWidget(), foods) << "the focus left the foods";

    const int satiety = game.shared.Satiety;
    // The last move left Image2 focused, hence food C and a gain of 20.
    type(Qt::Key_Return);
    EXPECT_EQ(game.shared.FoodKind, FoodKind::C);
    EXPECT_EQ(game.shared.PetState, PetState::E);
    EXPECT_EQ(game.shared.Satiety, satiety + 20);
    EXPECT_FALSE(shown->isVisible());
    EXPECT_TRUE(waitUntilActive(&window)) << "the keyboard did not come back to the main window";
    EXPECT_EQ(QApplication::focusWidget(), widget<QPushButton>("B_food"));
}

TEST_F(ActivitiesTest, EscapeClosesTheMenuAsItsCloseBoxDoesAndTheNextOpeningFocusesTheFirstFood)
{
    press("B_food");
    QPointer<FoodMenuWindow> first = menu();
    ASSERT_TRUE(first);
    ASSERT_TRUE(waitUntilActive(first));
    // Moves the focus off the first food, so that finding Image1 focused after reopening proves a
    // fresh start.
    type(Qt::Key_Right);
    const auto state = game.shared.PetState;
    type(Qt::Key_Escape);
    EXPECT_EQ(game.form2.window, MenuWindow::NotCreated);
    EXPECT_EQ(game.shared.PetState, state) << "Escape chose a food";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the menu closed by Escape is not destroyed";

    press("B_food");
    FoodMenuWindow* second = menu();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(waitUntilActive(second));
    EXPECT_EQ(second->findChild<StageView*>()->focusFrame(), QStringLiteral("Image1"));
    type(Qt::Key_Space);
    EXPECT_EQ(game.shared.FoodKind, FoodKind::K);
    EXPECT_FALSE(second->isVisible());
}

TEST_F(ActivitiesTest, CtrlQQuitsFromEitherWindowAlsoDuringPlayTime)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    type(Qt::Key_Q, Qt::ControlModifier);
    // The fixture's platform counts the requests to quit and the test runs on, which lets one test
    // check three of them in turn.
    EXPECT_EQ(platform.quitCalls, 1) << "from the main window";

    press("B_food");
    ASSERT_NE(menu(), nullptr);
    ASSERT_TRUE(waitUntilActive(menu()));
    type(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(platform.quitCalls, 2) << "from the food menu";

    press("B_play");
    // The shortcut must work while the buttons are greyed out, so it cannot depend on an enabled
    // button.
    ASSERT_FALSE(widget<QPushButton>("Command1")->isEnabled());
    type(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(platform.quitCalls, 3) << "during play time";
}

} // namespace
