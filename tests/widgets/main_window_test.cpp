/*
 * Drives the real main window with synthetic clicks and keys, then checks widget geometry and
 * captions, the game's own state, and pixels grabbed from the drawn window. Each test gets a newly
 * built game, window and started driver from the fixture. Clicks on pictures go to the stage view
 * at the centre of the element's pixel rectangle, while clicks on buttons go to widgets found by
 * object name. Since the driver is running, game events can also arrive whenever a test lets the
 * event loop spin.
 */
#include "main_window_fixture.h"
#include "scene/window_elements.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

TEST_F(MainWindowTest, TheWindowHasItsCaptionAndClientSize)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pilemo"));
    EXPECT_EQ(window.size(), QSize(547, 455));
}

TEST_F(MainWindowTest, TheWindowIconIsOfferedAtEveryDesktopSizeDrawnSharpFromThePixelArt)
{
    // Both sides are compared as ARGB32, so transparent pixels count as colours of the palette too
    // and smoothing at the icon's edge would show.
    const QImage art = builtIn(QStringLiteral("window_icon.xpm")).image.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(art.size(), QSize(32, 32));
    std::set<QRgb> palette;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            palette.insert(art.pixel(x, y));
    }
    // Given once the first frame is shown.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window.windowIcon().isNull(); }));
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(window.windowIcon().availableSizes().contains(QSize(size, size)));
        // The ratio of 1.0 asks for real pixels, so the pixmap is exactly the listed size whatever
        // the screen's density.
        const QImage drawn = window.windowIcon().pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), QSize(size, size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                ASSERT_TRUE(palette.count(drawn.pixel(x, y))) << "a blended pixel at " << x << "," << y;
                // Sizes that are whole multiples of the art must repeat its pixels exactly: at 64,
                // the drawn pixel (5, 9) has to equal art pixel (2, 4). At 16, 24 and 48 only the
                // palette check applies, as those sizes leave open which art pixel lands where.
                if (size % 32 == 0) {
                    ASSERT_EQ(drawn.pixel(x, y), art.pixel(x * 32 / size, y * 32 / size)) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(MainWindowTest, ButtonsLabelsAndGaugesStandWhereDesigned)
{
    const struct { const char* name; QRect pixels; const char* caption; } widgets[] = {
        {"B_death", {8, 400, 57, 25}, "Умереть"},
        {"B_Sleep", {72, 400, 57, 25}, "Спать"},
        {"B_Go", {136, 400, 57, 25}, "Ходить"},
        {"B_play", {200, 400, 57, 25}, "Играть"},
        {"B_robot", {264, 400, 57, 25}, "Робот"},
        {"B_food", {328, 400, 57, 25}, "Кормить"},
        {"Command1", {480, 400, 57, 25}, "Выход"},
        {"B_med", {392, 400, 57, 25}, "Лечить"},
        {"Label2", {352, 64, 185, 17}, "Бодрость"},
        {"Label1", {352, 136, 185, 17}, "Сытость"},
    };
    for (const auto& w : widgets) {
        QWidget* found = widget<QWidget>(w.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->geometry(), w.pixels) << w.name;
        const auto* button = qobject_cast<QPushButton*>(found);
        // A widget that is no button is taken for a label without a check, so a row added for
        // another kind of widget would dereference null here.
        const QString caption = button ? button->text() : qobject_cast<QLabel*>(found)->text();
        EXPECT_EQ(caption, QString::fromUtf8(w.caption)) << w.name;
        if (button) {
            EXPECT_TRUE(button->isEnabled()) << w.name;
        }
    }
    const struct { const char* name; QRect pixels; const char* hint; } gauges[] = {
        {"Slider1", {352, 80, 185, 42}, "bodrost"},
        {"Slider2", {352, 152, 185, 41}, "sitost"},
    };
    for (const auto& g : gauges) {
        auto* slider = widget<QSlider>(g.name);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->geometry(), g.pixels) << g.name;
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_EQ(slider->toolTip(), QString::fromLatin1(g.hint));
    }
}

TEST_F(MainWindowTest, SpaceRightAfterStartKillsThePet)
{
    // Nothing sets the focus first: the key goes to whatever widget holds it once the window is
    // up, so the result depends on the initial focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(game.shared.PetState, PetState::D);
}

TEST_F(MainWindowTest, ClickingASpareLifeUsesItAndHidesIt)
{
    // The point is worked out once and used for both clicks, the second of which lands where the
    // life used to be.
    const QPoint life = centreOf(form.Image5);
    const QRgb before = window.grab().toImage().pixel(life);
    QTest::mouseClick(stage(), Qt::LeftButton, Qt::NoModifier, life);
    EXPECT_EQ(form.Lives, 2);
    EXPECT_FALSE(form.Image5.visible);
    EXPECT_EQ(game.shared.PetState, PetState::B);
    const QRgb after = window.grab().toImage().pixel(life);
    EXPECT_NE(before, after);
    // With the life hidden, the bare ground colour must show through. The masks drop the alpha
    // byte, which says nothing about the colour.
    EXPECT_EQ(after & 0xffffff, qRgb(0, 128, 128) & 0xffffff);
    QTest::mouseClick(stage(), Qt::LeftButton, Qt::NoModifier, life);
    EXPECT_EQ(form.Lives, 2) << "a hidden life cannot be clicked";
}

TEST_F(MainWindowTest, ClickingThePetGetsItUp)
{
    // Called on the form directly, not through the button, to put the pet in the state that the
    // click then has to end.
    form.B_death_Click();
    QTest::mouseClick(stage(), Qt::LeftButton, Qt::NoModifier, centreOf(form.Image1));
    EXPECT_EQ(game.shared.PetState, PetState::G);
    EXPECT_EQ(form.Image1.picture.name, QStringLiteral("d2.bmp"));
}

TEST_F(MainWindowTest, ArrowKeysTurnThePetWhateverHoldsTheFocus)
{
    auto* button = widget<QPushButton>("B_Go");
    auto* gauge = widget<QSlider>("Slider1");
    ASSERT_TRUE(button && gauge);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Right);
    EXPECT_EQ(form.WalkDx, 100);
    EXPECT_EQ(QApplication::focusWidget(), button);
    gauge->setFocus();
    // A slider that has the focus would itself move on an arrow key, so an unchanged value shows
    // that the key turned the pet and never reached the gauge.
    const int value = gauge->value();
    QTest::keyClick(gauge, Qt::Key_Left);
    EXPECT_EQ(form.WalkDx, -100);
    EXPECT_EQ(gauge->value(), value);
    EXPECT_EQ(QApplication::focusWidget(), gauge);
}

TEST_F(MainWindowTest, AGaugeShowsASatietyAbove100AsFull)
{
    // The game's value may pass 100 while the slider's range ends there, so 151 has to read as
    // 100. The other gauge must still show its own value.
    game.shared.Satiety = 151;
    driver.dispatch([this] { form.Timer5_Timer(); });
    EXPECT_EQ(widget<QSlider>("Slider2")->value(), 100);
    EXPECT_EQ(widget<QSlider>("Slider1")->value(), 99);
}

TEST_F(MainWindowTest, TheStageShowsTheEggAndStaysCrispAtDoubleDensity)
{
    // The image has twice the window's pixels each way, 1094 by 910, and the ratio of 2 keeps the
    // drawing coordinates those of the 547 by 455 window.
    QImage frame(window.size() * 2, QImage::Format_RGB32);
    frame.setDevicePixelRatio(2);
    window.render(&frame);
    const QImage egg = form.Image1.picture.image.convertToFormat(QImage::Format_RGB32);
    const QRect place = pixelRect(form.Image1);
    for (int y = 0; y < place.height() * 2; ++y) {
        for (int x = 0; x < place.width() * 2; ++x) {
            // Each picture pixel must fill a block of two by two: offsets (2, 4) to (3, 5) all
            // come from egg pixel (1, 2). Smooth scaling would blend neighbours and fail.
            const QRgb source = egg.pixel(x / 2, y / 2);
            const QRgb drawn = frame.pixel(place.x() * 2 + x, place.y() * 2 + y);
            ASSERT_EQ(drawn & 0xffffff, source & 0xffffff) << "at " << x << "," << y;
        }
    }
}

TEST_F(MainWindowTest, AFailingPictureStopsTheDriverAndIsReported)
{
    // Removed only once the window is up, so that the failure comes from the click and not from
    // the start.
    pictures.remove(QStringLiteral("d2.bmp"));
    QString failedPath;
    QObject::connect(&driver, &QtDriver::failed, [&](const QString& path, const QString&) { failedPath = path; });
    QTest::mouseClick(stage(), Qt::LeftButton, Qt::NoModifier, centreOf(form.Image1));
    // The path is read straight after the click with no wait, so the failure has to be signalled
    // while the click is being handled.
    EXPECT_EQ(failedPath, pictures.path(QStringLiteral("d2.bmp")));
    const auto state = game.shared.PetState;
    // Gives pending timers time to fire. The state must survive both this wait and the button
    // click after it.
    QTest::qWait(300);
    QTest::mouseClick(widget<QPushButton>("B_death"), Qt::LeftButton);
    EXPECT_EQ(game.shared.PetState, state) << "no game event runs after the failure";
}

TEST_F(MainWindowTest, ClosingTheMainWindowClosesEveryWindowAndEndsWithStatusZero)
{
    // A second top-level window would keep the application alive if closing the main one did not
    // close it as well.
    QWidget other;
    other.show();
    // Queued with no delay so that the close happens inside exec(), which is entered below.
    QTimer::singleShot(0, &window, &QWidget::close);
    // Turns a hang into a failure: if closing does not end the loop, it ends after five seconds
    // with 99 instead of 0.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(other.isVisible());
}

TEST_F(MainWindowTest, TheExitButtonAsksToQuit)
{
    QTest::mouseClick(widget<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_EQ(platform.quitCalls, 1);
}

TEST_F(MainWindowTest, NeitherWindowCanBeMaximisedOrMadeFullScreen)
{
    // The menu window has to be opened with its button first, as there is none to find before
    // that.
    QTest::mouseClick(widget<QPushButton>("B_food"), Qt::LeftButton);
    FoodMenuWindow* menu = foodMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Each way of asking is listed separately because the widget and its native window keep their
    // own states, and a request can enter through either.
    const struct { const char* how; std::function<void(QWidget&)> ask; } requests[] = {
        {"the widget's state maximised", [](QWidget& w) { w.setWindowState(Qt::WindowMaximized); }},
        {"the widget's state full screen", [](QWidget& w) { w.setWindowState(Qt::WindowFullScreen); }},
        {"shown maximised", [](QWidget& w) { w.showMaximized(); }},
        {"shown full screen", [](QWidget& w) { w.showFullScreen(); }},
        // What the title bar Qt draws on Wayland does with its maximise button.
        {"the native window's state maximised", [](QWidget& w) { w.windowHandle()->setWindowStates(Qt::WindowMaximized); }},
        {"the native window's state full screen", [](QWidget& w) { w.windowHandle()->setWindowStates(Qt::WindowFullScreen); }},
    };
    for (QWidget* shown : {static_cast<QWidget*>(&window), static_cast<QWidget*>(menu)}) {
        // Taken before the first request and kept for all of them, so a small shift left behind by
        // one request also fails the later ones.
        const QRect place = shown->geometry();
        for (const auto& request : requests) {
            SCOPED_TRACE(testing::Message() << qPrintable(shown->windowTitle()) << ", " << request.how);
            request.ask(*shown);
            // Refused once the event that asked has been handled.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                // Both states have to return to normal, since one can be reset while the other
                // still says maximised. The wait ends as soon as they agree, or after two seconds.
                return shown->windowState() == Qt::WindowNoState && shown->windowHandle()->windowStates() == Qt::WindowNoState;
            }, 2000)) << "still " << int(shown->windowState()) << " as a widget and " << int(shown->windowHandle()->windowStates()) << " natively";
            EXPECT_EQ(shown->geometry(), place) << "moved or resized";
            EXPECT_TRUE(shown->isVisible());
        }
    }
}

} // namespace
