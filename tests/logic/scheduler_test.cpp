/*
 * Timers are added to a Scheduler, time is moved by hand, and the times at which the handlers ran
 * are compared with the expected beat. stepTo brings the clock to a time without causing a stall,
 * while advanceTo jumps there in one go and so makes ticks late. A tick less than 250 ms late
 * still runs at its due time; one that is 250 ms late or more runs once, at the present time, and
 * the beat restarts from there. Changing a timer's interval or switching it on affects when it is
 * next due, also from inside its own handler.
 */
#include "core/scheduler.h"
#include "virtual_time.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Records when each named timer ticked.
struct TickLog {
    std::vector<std::pair<char, qint64>> ticks;
    // The returned handler keeps the log's address and a reference to the scheduler, so both must
    // stay in place while ticks can still fire. The time noted is what the scheduler gives as
    // now() during the tick, which for a slightly late tick is its due time.
    std::function<void()> recorder(Scheduler& scheduler, char name)
    {
        return [this, &scheduler, name] { ticks.emplace_back(name, scheduler.now()); };
    }
    // Keeps the order of firing, so a comparison also catches ticks that ran out of order.
    std::vector<qint64> timesOf(char name) const
    {
        std::vector<qint64> times;
        for (const auto& [who, when] : ticks) {
            if (who == name)
                times.push_back(when);
        }
        return times;
    }
};

using Times = std::vector<qint64>;

TEST(Scheduler, TicksEveryPeriodFromTheStart)
{
    Scheduler scheduler;
    TickLog log;
    scheduler.addTimer(200, true, log.recorder(scheduler, 'a'));
    stepTo(scheduler, 1000);
    EXPECT_EQ(log.timesOf('a'), (Times{200, 400, 600, 800, 1000}));
}

TEST(Scheduler, SettingTheIntervalOfAnEnabledTimerRestartsItsPeriod)
{
    Scheduler scheduler;
    TickLog log;
    Timer& timer = scheduler.addTimer(200, true, log.recorder(scheduler, 'a'));
    stepTo(scheduler, 350);
    // The tick due at 400 is dropped, and the next one comes at 350 + 200 = 550.
    timer.setInterval(200); // the same interval still restarts the period
    stepTo(scheduler, 1000);
    EXPECT_EQ(log.timesOf('a'), (Times{200, 550, 750, 950}));
}

TEST(Scheduler, SettingTheIntervalOfAStoppedTimerOnlyKeepsIt)
{
    Scheduler scheduler;
    TickLog log;
    Timer& timer = scheduler.addTimer(200, false, log.recorder(scheduler, 'a'));
    timer.setInterval(300);
    stepTo(scheduler, 1000);
    EXPECT_TRUE(log.ticks.empty());
    EXPECT_EQ(timer.interval(), 300);
    // The period counts from the moment of switching on, with the interval set while stopped: 1000
    // + 300 = 1300, then 1600. The next would be 1900, after the end of the run.
    timer.setEnabled(true);
    stepTo(scheduler, 1700);
    EXPECT_EQ(log.timesOf('a'), (Times{1300, 1600}));
}

TEST(Scheduler, SwitchingOnStartsAFreshPeriodOnlyWhenStopped)
{
    Scheduler scheduler;
    TickLog log;
    Timer& timer = scheduler.addTimer(1000, true, log.recorder(scheduler, 'a'));
    stepTo(scheduler, 500);
    // Had this restarted the period, the first tick would have come at 1500 and not at 1000.
    timer.setEnabled(true); // already on: changes nothing
    stepTo(scheduler, 1200);
    timer.setEnabled(false);
    stepTo(scheduler, 1500);
    timer.setEnabled(true); // stopped: a fresh period from now
    stepTo(scheduler, 3000);
    EXPECT_EQ(log.timesOf('a'), (Times{1000, 2500}));
}

TEST(Scheduler, AHandlerChangingItsOwnTimerHasTheLastWord)
{
    Scheduler scheduler;
    TickLog log;
    // The handler needs the timer that addTimer is about to return, so it captures this pointer by
    // reference and reads it at the first tick, when it has been set.
    Timer* self = nullptr;
    self = &scheduler.addTimer(200, true, [&] {
        log.ticks.emplace_back('a', scheduler.now());
        // The new interval counts from this tick, so 200 is followed by 1200. If the scheduler set
        // the next due time after the handler returned, using the old period, a tick at 400 would
        // show up.
        self->setInterval(1000);
    });
    stepTo(scheduler, 2500);
    EXPECT_EQ(log.timesOf('a'), (Times{200, 1200, 2200}));
}

TEST(Scheduler, AHandlerStoppingItsOwnTimerEndsIt)
{
    Scheduler scheduler;
    int ticks = 0;
    Timer* self = nullptr;
    self = &scheduler.addTimer(100, true, [&] {
        ++ticks;
        self->setEnabled(false);
    });
    stepTo(scheduler, 1000);
    EXPECT_EQ(ticks, 1);
    // With its one timer stopped the scheduler has nothing to wait for, and nextDue gives an empty
    // value rather than a time.
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

TEST(Scheduler, ALongStallGivesOneLateTickNotABurst)
{
    Scheduler scheduler;
    TickLog log;
    scheduler.addTimer(200, true, log.recorder(scheduler, 'a'));
    scheduler.addTimer(1000, true, log.recorder(scheduler, 'b'));
    stepTo(scheduler, 400);
    // Timer a was due at 600 and b at 1000, both thousands of milliseconds ago. Each fires once at
    // 10'000 and counts its next period from there, so the 47 missed beats of a are not made up.
    scheduler.advanceTo(10'000); // the machine slept
    EXPECT_EQ(log.timesOf('a'), (Times{200, 400, 10'000}));
    EXPECT_EQ(log.timesOf('b'), (Times{10'000}));
    stepTo(scheduler, 11'000);
    EXPECT_EQ(log.timesOf('a'), (Times{200, 400, 10'000, 10'200, 10'400, 10'600, 10'800, 11'000}));
    EXPECT_EQ(log.timesOf('b'), (Times{10'000, 11'000}));
}

TEST(Scheduler, ALateTickWithinOnePeriodKeepsTheBeat)
{
    Scheduler scheduler;
    TickLog log;
    scheduler.addTimer(200, true, log.recorder(scheduler, 'a'));
    // The tick is 150 ms late yet is logged at 200, and the next is due at 400, not at 550: small
    // delays do not add up.
    scheduler.advanceTo(350); // due at 200, late by less than a period
    stepTo(scheduler, 600);
    EXPECT_EQ(log.timesOf('a'), (Times{200, 400, 600}));
}

TEST(Scheduler, TicksLateByLessThanAStallAllRunInOrder)
{
    Scheduler scheduler;
    TickLog log;
    scheduler.addTimer(10, true, log.recorder(scheduler, 'a'));
    scheduler.addTimer(200, true, log.recorder(scheduler, 'b'));
    // This is just under the 250 ms limit, and the later ticks are less late still, so all 25
    // ticks of a run one by one with their own times.
    scheduler.advanceTo(255); // the first tick, due at 10, is 245 ms late
    Times fast;
    for (qint64 t = 10; t <= 250; t += 10)
        fast.push_back(t);
    EXPECT_EQ(log.timesOf('a'), fast);
    EXPECT_EQ(log.timesOf('b'), (Times{200}));
    // Timer a ticks 20 times up to 200, filling places 0 to 19, so b's tick at 200 must stand at
    // place 20.
    EXPECT_EQ(log.ticks[19], std::make_pair('a', qint64(200))) << "the earlier timer first at the same time";
    EXPECT_EQ(log.ticks[20], std::make_pair('b', qint64(200)));
}

TEST(Scheduler, ATickLateByAStallFiresOnceAndTheBeatRestartsFromIt)
{
    Scheduler scheduler;
    TickLog log;
    scheduler.addTimer(10, true, log.recorder(scheduler, 'a'));
    // The limit itself counts as a stall: 260 - 10 = 250, so one tick stands in for the 26 that
    // were due by then.
    scheduler.advanceTo(260); // due at 10: exactly a stall late
    EXPECT_EQ(log.timesOf('a'), (Times{260}));
    scheduler.advanceTo(280);
    EXPECT_EQ(log.timesOf('a'), (Times{260, 270, 280}));
}

TEST(Scheduler, TicksDueTogetherFireInTheOrderTheTimersWereAdded)
{
    for (int run = 0; run < 2; ++run) {
        Scheduler scheduler;
        TickLog log;
        scheduler.addTimer(500, true, log.recorder(scheduler, 'x'));
        scheduler.addTimer(1000, true, log.recorder(scheduler, 'y'));
        scheduler.addTimer(250, true, log.recorder(scheduler, 'z'));
        // The ticks of x, due at 500, and z, due at 250, are late by a stall and move to 1000,
        // where y is due on time. The order then follows the adding and not the lateness, or z
        // would come first.
        scheduler.advanceTo(1000);
        std::vector<char> order;
        for (const auto& [who, when] : log.ticks) {
            if (when == 1000)
                order.push_back(who);
        }
        EXPECT_EQ(order, (std::vector<char>{'x', 'y', 'z'}));
    }
}

TEST(Scheduler, NextDueIsTheEarliestTickOfARunningTimer)
{
    Scheduler scheduler;
    Timer& slow = scheduler.addTimer(1000, true, [] {});
    Timer& fast = scheduler.addTimer(300, false, [] {});
    EXPECT_EQ(scheduler.nextDue(), 1000);
    fast.setEnabled(true);
    // A stopped timer is left out, so 300 appears only once fast is running.
    EXPECT_EQ(scheduler.nextDue(), 300);
    fast.setEnabled(false);
    slow.setEnabled(false);
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

TEST(Scheduler, NextDueFromIsTheFirstTickOfAnyRunningTimerAtOrAfterATime)
{
    Scheduler scheduler;
    scheduler.addTimer(10, true, [] {});
    scheduler.addTimer(7, true, [] {});
    // This stopped timer must not count; if it did, the answer from 0 would be 3 and not 7.
    scheduler.addTimer(3, false, [] {});
    // Each pair gives a time and the first multiple of 7 or 10 that is not before it. A time that
    // is itself a tick is its own answer, as with 7 and 20; from 22 the candidates are 28 and 30.
    const std::vector<std::pair<qint64, qint64>> cases = {
        {0, 7}, {7, 7}, {8, 10}, {11, 14}, {16, 20}, {20, 20}, {22, 28}, {29, 30}, {31, 35}};
    for (const auto& [from, due] : cases)
        EXPECT_EQ(scheduler.nextDueFrom(from), due) << "from " << from;
    // The tick due at 7 runs here, only 3 ms late, so that timer is next due at 14 and the other
    // at 20.
    scheduler.advanceTo(10);
    EXPECT_EQ(scheduler.nextDueFrom(12), 14) << "counted on from the next ticks, 14 and 20";
    Scheduler idle;
    idle.addTimer(0, true, [] {});
    EXPECT_FALSE(idle.nextDueFrom(5).has_value());
}

TEST(Scheduler, ATimerWithoutAPositiveIntervalNeverTicks)
{
    Scheduler scheduler;
    int ticks = 0;
    // The timer is enabled but has no due time. Taking 0 as a period would make it due again at
    // the same moment without end.
    scheduler.addTimer(0, true, [&] { ++ticks; });
    scheduler.advanceTo(1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

} // namespace
