/*
 * Checks that two seconds of walking reach the X window without a paint event at the stage, and
 * that the result equals Qt's own drawing before and after a full expose. An event filter counts
 * the paints, and the test compares the count across the walk.
 */
#include "full_expose.h"
#include "main_window_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window on a real X server, driven on a fake clock, with the stage's paint events.
class StraightToX : public PacedMainWindowTest {
protected:
    StraightToX() { window.findChild<StageView*>()->installEventFilter(&paints); }

    struct Paints : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            // False lets the event go on to the stage, so counting changes nothing.
            return false;
        }
        int count = 0;
    };

    Paints paints;
};

TEST_F(StraightToX, WalkingStepsGoStraightToTheWindowAndShowAsQtDrawsThemBeforeAndAfterAnExpose)
{
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb");
    clock.advanceTo(Start + 4000);
    driver.dispatch([this] { form.B_Go_Click(); });
    QCoreApplication::processEvents();
    // Read after the pending events, so paints caused by the click are not counted.
    const int paintsBefore = paints.count;
    const float left = form.Image1.left;
    clock.advanceTo(Start + 6000);
    ASSERT_NE(form.Image1.left, left) << "the pet walked";
    EXPECT_EQ(paints.count, paintsBefore) << "the steps were written straight, not painted through Qt";
    const QImage afresh = drawnAfresh();
    EXPECT_EQ(shown(), afresh) << "as written";
    fullExpose(window);
    EXPECT_EQ(shown(), afresh) << "after a full expose, from Qt's own copy";
}

} // namespace
