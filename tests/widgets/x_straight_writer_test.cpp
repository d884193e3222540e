/*
 * Checks that walking steps and a moving gauge reach the X window without a stage paint or an
 * update request to the window, and that the pixels equal Qt's own drawing before and after a full
 * expose. Two event filters keep the counts, which the test reads before and after two seconds of
 * play.
 */
#include "full_expose.h"
#include "main_window_fixture.h"

#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window on a real X server, driven on a fake clock, with the stage's paint
// events and the window's requests to Qt's repaint.
class StraightToX : public PacedMainWindowTest {
protected:
    StraightToX()
    {
        window.findChild<StageView*>()->installEventFilter(&stagePaints);
        window.installEventFilter(&repaints);
    }

    struct Count : QObject {
        explicit Count(QEvent::Type type) : type(type) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == type;
            // Counted events still go on to their receiver.
            return false;
        }
        const QEvent::Type type;
        int count = 0;
    };

    Count stagePaints{QEvent::Paint};
    Count repaints{QEvent::UpdateRequest};
};

TEST_F(StraightToX, WalkingStepsAndGaugesGoStraightToTheWindowAndShowAsQtDrawsThemBeforeAndAfterAnExpose)
{
    ASSERT_EQ(QGuiApplication::platformName(), u"xcb");
    clock.advanceTo(Start + 4000);
    driver.dispatch([this] { form.B_Go_Click(); });
    QCoreApplication::processEvents();
    const int paintsBefore = stagePaints.count;
    const int repaintsBefore = repaints.count;
    const float left = form.Image1.left;
    const auto* gauge = window.findChild<QSlider*>(QStringLiteral("Slider1"));
    const int value = gauge->value();
    clock.advanceTo(Start + 6000);
    // Delivers requests still waiting in the queue, which would otherwise be missed by the counts
    // compared below.
    QCoreApplication::processEvents();
    // Unchanged counts mean something only if there was a change to show, so the movement is
    // asserted first.
    ASSERT_NE(form.Image1.left, left) << "the pet walked";
    ASSERT_NE(gauge->value(), value) << "a gauge moved";
    EXPECT_EQ(stagePaints.count, paintsBefore) << "the steps were written straight, not painted through Qt";
    EXPECT_EQ(repaints.count, repaintsBefore) << "nothing asked Qt to repaint the window";
    const QImage afresh = drawnAfresh();
    EXPECT_EQ(shown(), afresh) << "as written";
    fullExpose(window);
    EXPECT_EQ(shown(), afresh) << "after a full expose, from Qt's own copy";
}

} // namespace
