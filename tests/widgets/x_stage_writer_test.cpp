#include "fake_frame_clock.h"
#include "full_expose.h"
#include "picture_folder.h"
#include "qt/main_window.h"
#include "qt/qt_driver.h"
#include "qt/stage_view.h"

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window on a real X server, driven on a fake clock, with the stage's paint events.
class StraightToX : public GameTest {
protected:
    StraightToX() : driver(game.scheduler, &clock), window(game, driver)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        driver.start();
        QCoreApplication::processEvents();
        window.findChild<StageView*>()->installEventFilter(&paints);
    }

    QImage shown() const
    {
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    QImage drawnByQt() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    struct Paints : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
        int count = 0;
    };

    static constexpr qint64 Start = 1000;
    FakeFrameClock clock;
    QtDriver driver;
    MainWindow window;
    Paints paints;
};

TEST_F(StraightToX, WalkingStepsGoStraightToTheWindowAndShowAsQtDrawsThemBeforeAndAfterAnExpose)
{
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb");
    clock.advanceTo(Start + 4000);
    driver.dispatch([this] { form.B_Go_Click(); });
    QCoreApplication::processEvents();
    const int paintsBefore = paints.count;
    const float left = form.Image1.left;
    clock.advanceTo(Start + 6000);
    ASSERT_NE(form.Image1.left, left) << "the pet walked";
    EXPECT_EQ(paints.count, paintsBefore) << "the steps were written straight, not painted through Qt";
    const QImage afresh = drawnByQt();
    EXPECT_EQ(shown(), afresh) << "as written";
    fullExpose(window);
    EXPECT_EQ(shown(), afresh) << "after a full expose, from Qt's own copy";
}

} // namespace
