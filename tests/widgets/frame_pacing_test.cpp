#include "fake_frame_clock.h"
#include "picture_folder.h"
#include "qt/qt_driver.h"
#include "qt/stage_view.h"
#include "virtual_time.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

namespace {

// One tick as a handler saw it: its timer, its virtual time, and the clock when it ran.
struct Tick {
    char timer;
    qint64 at;
    qint64 ranAt;
};

// Timers that fall due within a frame of each other, one of them changing two timers in
// the middle of a burst, and a slow one: the same timers on every scheduler.
void addTimers(Scheduler& scheduler, std::vector<Tick>& log, const FrameClock* clock)
{
    const auto record = [&scheduler, &log, clock](char name) {
        log.push_back({name, scheduler.now(), clock ? clock->now() : 0});
    };
    Timer& fast = scheduler.addTimer(10, true, [record] { record('a'); });
    auto odd = std::make_shared<Timer*>();
    *odd = &scheduler.addTimer(7, true, [record, &scheduler, &fast, odd] {
        record('b');
        if (scheduler.now() >= 300) {
            (*odd)->setEnabled(false);
            fast.setInterval(13);
        }
    });
    scheduler.addTimer(200, true, [record] { record('w'); });
}

std::vector<std::pair<char, qint64>> dueBy(const std::vector<Tick>& ticks, qint64 ms)
{
    std::vector<std::pair<char, qint64>> due;
    for (const Tick& tick : ticks) {
        if (tick.at <= ms)
            due.emplace_back(tick.timer, tick.at);
    }
    return due;
}

// The driver alone on a scheduler of its own and a fake clock, with the clock's time of
// every report of a changed scene.
class DriverPacing : public ::testing::Test {
protected:
    DriverPacing() : driver(scheduler, &clock)
    {
        addTimers(scheduler, ticks, &clock);
        QObject::connect(&driver, &QtDriver::sceneChanged, [this] { reports.push_back(clock.now()); });
        driver.start();
    }

    static constexpr qint64 Start = 1000;  // the clock's time at virtual time 0
    FakeFrameClock clock;
    Scheduler scheduler;
    QtDriver driver;
    std::vector<Tick> ticks;
    std::vector<qint64> reports;
};

TEST_F(DriverPacing, TicksRunInOrderAtTheirOwnTimesAtMostOnceAFrameAndNeverAFrameLate)
{
    clock.advanceTo(Start + 1000 + 16);
    Scheduler unpaced;
    std::vector<Tick> expected;
    addTimers(unpaced, expected, nullptr);
    stepTo(unpaced, 1000);
    EXPECT_EQ(dueBy(ticks, 1000), dueBy(expected, 1000)) << "the logic sees the ticks it sees unpaced";
    for (const Tick& tick : ticks) {
        EXPECT_GE(tick.ranAt - Start, tick.at) << tick.timer << " at " << tick.at;
        EXPECT_LE(tick.ranAt - Start, tick.at + 16) << tick.timer << " at " << tick.at;
    }
    ASSERT_GE(reports.size(), 2u);
    for (std::size_t i = 1; i < reports.size(); ++i)
        EXPECT_GE(reports[i] - reports[i - 1], 16) << "reports at " << reports[i - 1] << " and " << reports[i];
    const auto batched = std::adjacent_find(ticks.begin(), ticks.end(),
                                            [](const Tick& a, const Tick& b) { return a.ranAt == b.ranAt && a.at != b.at; });
    EXPECT_NE(batched, ticks.end()) << "ticks due within a frame run at one wake";
}

TEST_F(DriverPacing, AStallOfTwoHundredAndFiftyMsOrMoreFiresOnceAndShorterLatenessRunsInOrder)
{
    clock.advanceTo(Start + 20);
    const std::size_t before = ticks.size();
    clock.stallTo(Start + 290);
    clock.advanceTo(Start + 320);
    ASSERT_GE(ticks.size(), before + 4);
    // The 200 ms tick is 90 ms late and runs; the 10 and 7 ms ones, late by more than
    // 250 ms, fire once, at the wake.
    const std::vector<std::tuple<char, qint64, qint64>> stalled = {
        {'w', 200, Start + 290}, {'a', 290, Start + 290}, {'b', 290, Start + 290}};
    for (std::size_t i = 0; i < stalled.size(); ++i) {
        const Tick& tick = ticks[before + i];
        EXPECT_EQ(std::tuple(tick.timer, tick.at, tick.ranAt), stalled[i]) << "tick " << i << " after the stall";
    }
    EXPECT_EQ(std::pair(ticks[before + 3].timer, ticks[before + 3].at), std::pair('b', qint64(297)))
        << "the beat goes on one period after the late tick";
}

// The stage of the main window alone, synced by a driver on a fake clock, with the time
// of every paint.
class FramePacing : public GameTest {
protected:
    FramePacing() : driver(game.scheduler, &clock), stage(game.scene, QColor(0, 128, 128), nullptr)
    {
        stage.resize(547, 455);
        game.scene.outerGeometry = QRectF(0, 0, 547 * TwipsPerPixel, 480 * TwipsPerPixel);
        stage.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&stage));
        QCoreApplication::processEvents();
        stage.installEventFilter(&paints);
        paints.clock = &clock;
        QObject::connect(&driver, &QtDriver::sceneChanged, &stage, &StageView::sync);
        QObject::connect(&driver, &QtDriver::sceneChanged, [this] { reports.push_back(clock.now()); });
        driver.setRefreshRate(stage.screen()->refreshRate());
        driver.start();
    }

    // What the window shows now, against the scene drawn afresh (a paint not counted).
    bool showsTheScene()
    {
        const QImage shown = stage.screen()->grabWindow(stage.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const std::size_t paintsBefore = paints.times.size();
        const QImage afresh = stage.grab().toImage().convertToFormat(QImage::Format_RGB32);
        paints.times.resize(paintsBefore);
        return shown == afresh;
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

    static constexpr qint64 Start = 1000;
    FakeFrameClock clock;
    QtDriver driver;
    StageView stage;
    PaintTimes paints;
    std::vector<qint64> reports;
};

TEST_F(FramePacing, APlayTimePaintsAtMostOnceAFrameAndAlwaysShowsTheLastScene)
{
    ASSERT_EQ(stage.screen()->refreshRate(), 60) << "the test's frame is 16 ms";
    clock.advanceTo(Start + 3000);
    driver.dispatch([this] {
        form.B_play_Click();
        // The three objects in sight, so the ticks change what the stage shows.
        for (Element* object : {&form.I4, &form.I5, &form.I6})
            object->top = 3000;
    });
    QCoreApplication::processEvents();
    paints.times.clear();
    // Moments between and at the wakes, the first ones within the first bursts.
    for (qint64 at : {3001, 3016, 3021, 3042, 3333, 4500, 9999, 15007, 23100}) {
        clock.advanceTo(Start + at);
        EXPECT_TRUE(showsTheScene()) << "at " << at;
    }
    ASSERT_FALSE(form.Timer3.enabled()) << "the play time is over";
    const std::vector<qint64>& times = paints.times;
    ASSERT_GT(times.size(), 20u);
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 16) << "paints at " << times[i - 1] << " and " << times[i];
    for (qint64 time : times)
        EXPECT_TRUE(std::binary_search(reports.begin(), reports.end(), time)) << "a paint at " << time << " shows a report";
}

TEST_F(FramePacing, AWalkingStepPaintsAtItsTick)
{
    clock.advanceTo(Start + 3000);
    driver.dispatch([this] { form.B_Go_Click(); });
    std::vector<qint64> steps;
    float left = form.Image1.left;
    QObject::connect(&driver, &QtDriver::sceneChanged, [&] {
        if (std::exchange(left, form.Image1.left) != form.Image1.left)
            steps.push_back(clock.now());
    });
    clock.advanceTo(Start + 5000);
    ASSERT_GE(steps.size(), 8u) << "the pet walks five steps a second";
    for (qint64 step : steps) {
        EXPECT_TRUE(std::find(paints.times.begin(), paints.times.end(), step) != paints.times.end())
            << "the step at " << step << " paints at once";
        EXPECT_EQ((step - Start) % 200, 0) << "a step runs on its tick";
    }
    EXPECT_TRUE(showsTheScene());
}

} // namespace
