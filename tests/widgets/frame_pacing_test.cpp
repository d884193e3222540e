#include "picture_folder.h"
#include "qt/frame_clock.h"
#include "qt/stage_view.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Time that moves only when the test moves it, running the wake-up when its time comes.
class FakeFrameClock : public FrameClock {
public:
    qint64 now() const override { return now_; }
    void wakeAt(qint64 ms, std::function<void()> wake) override
    {
        due_ = ms;
        wake_ = std::move(wake);
    }
    void cancelWake() override { due_.reset(); }
    void advanceTo(qint64 ms)
    {
        while (due_ && *due_ <= ms) {
            now_ = *std::exchange(due_, std::nullopt);
            wake_();
            QCoreApplication::processEvents();
        }
        now_ = ms;
    }

private:
    qint64 now_ = 1000;
    std::optional<qint64> due_;
    std::function<void()> wake_;
};

// The stage of the main window alone, on a fake clock, with the time of every paint.
class FramePacing : public GameTest {
protected:
    FramePacing() : stage(game.scene, QColor(0, 128, 128), nullptr, &clock)
    {
        stage.resize(547, 455);
        stage.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&stage));
        QCoreApplication::processEvents();
        stage.installEventFilter(&paints);
        paints.clock = &clock;
    }

    // A handler run at a time, as the driver runs a tick, and the stage synced after it.
    void tickAt(qint64 ms, const std::function<void()>& handler)
    {
        clock.advanceTo(ms);
        handler();
        stage.sync();
        QCoreApplication::processEvents();
    }

    // What the window shows now, against the scene drawn afresh.
    bool showsTheScene()
    {
        const QImage shown = stage.screen()->grabWindow(stage.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return shown == stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    struct PaintTimes : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                times.push_back(clock->now());
            return false;
        }
        FakeFrameClock* clock = nullptr;
        std::vector<qint64> times;
    };

    FakeFrameClock clock;
    StageView stage;
    PaintTimes paints;
};

TEST_F(FramePacing, TenFallingTicksPaintAtMostOnceAFrameEachWithin16MsAndEndOnTheLastScene)
{
    ASSERT_EQ(stage.screen()->refreshRate(), 60) << "the test's frame is 16 ms";
    form.B_play_Click();
    // The three objects in sight, so every tick changes what the stage shows.
    for (Element* object : {&form.I4, &form.I5, &form.I6})
        object->top = 3000;
    tickAt(1500, [this] { form.Timer3_Timer(); });
    paints.times.clear();
    const qint64 start = 2000;
    std::vector<qint64> ticks;
    for (int i = 0; i < 10; ++i) {
        ticks.push_back(start + 10 * i);
        tickAt(ticks.back(), [this] { form.Timer3_Timer(); });
    }
    clock.advanceTo(ticks.back() + 40);
    const std::vector<qint64>& times = paints.times;
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front(), start) << "the first change after a quiet time paints at once";
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 16) << "paints at " << times[i - 1] << " and " << times[i];
    for (qint64 tick : ticks) {
        const auto shown = std::lower_bound(times.begin(), times.end(), tick);
        ASSERT_NE(shown, times.end()) << "the tick at " << tick << " is never shown";
        EXPECT_LE(*shown - tick, 16) << "the tick at " << tick << " is shown at " << *shown;
    }
    EXPECT_TRUE(showsTheScene());
}

TEST_F(FramePacing, ALoneWalkingStepPaintsAtOnce)
{
    form.B_Go_Click();
    tickAt(3000, [this] { form.Timer1_Timer(); });
    const std::size_t before = paints.times.size();
    const float left = form.Image1.left;
    tickAt(3200, [this] { form.Timer1_Timer(); });
    ASSERT_NE(form.Image1.left, left) << "the step moves the pet";
    ASSERT_EQ(paints.times.size(), before + 1);
    EXPECT_EQ(paints.times.back(), 3200);
    EXPECT_TRUE(showsTheScene());
}

} // namespace
