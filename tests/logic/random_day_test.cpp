/*
 * Drives the whole game through one virtual day of random clicks and key presses and checks a set
 * of rules as it goes. The test loop waits a random time, performs one action that is possible at
 * that moment, and checks again. While waiting, the scheduler is advanced from one due time to the
 * next, with a check after each. A broken rule is thrown as an exception and reported with the
 * seed and the latest events, so the run can be repeated. At the end, the states collected during
 * the waits must include every activity listed in the test.
 */
#include "picture_folder.h"

#include <QProcessEnvironment>

#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace {

const qint64 Day = 24LL * 60 * 60 * 1000;

// A player who clicks whatever is there to click, at random times, for a whole day.
// Replay a failing run with PILEMO_RANDOM_DAY_SEED set to the seed it printed.
class RandomDay : public GameTest {
protected:
    struct Action {
        const char* name;
        std::function<bool()> possible;
        std::function<void()> act;
    };

    RandomDay()
    {
        const QString seed = QProcessEnvironment::systemEnvironment().value(QStringLiteral("PILEMO_RANDOM_DAY_SEED"));
        // With the variable unset the seed is fixed, so ordinary runs repeat the same day. Text
        // that is not a number makes toUInt return 0, which is then used as the seed. The standard
        // leaves the distributions' algorithms open, so a seed replays the same day only with the
        // same standard library.
        seed_ = seed.isEmpty() ? 20261219u : seed.toUInt();
        chance_.seed(seed_);
        // The inner lambda refers to the button itself, so it reads the enabled flag at the time
        // of the question, not the value it had when the table was built.
        const auto enabled = [](const Element& button) { return [&button] { return button.enabled; }; };
        const auto always = [] { return true; };
        const auto menuShown = [this] { return game.form2.window == MenuWindow::Shown; };
        actions_ = {
            {"B_death", enabled(form.B_death), [this] { form.B_death_Click(); }},
            {"B_Sleep", enabled(form.B_Sleep), [this] { form.B_Sleep_Click(); }},
            {"B_Go", enabled(form.B_Go), [this] { form.B_Go_Click(); }},
            {"B_play", enabled(form.B_play), [this] { form.B_play_Click(); }},
            {"B_robot", enabled(form.B_robot), [this] { form.B_robot_Click(); }},
            {"B_food", enabled(form.B_food), [this] { form.B_food_Click(); }},
            {"B_med", enabled(form.B_med), [this] { form.B_med_Click(); }},
            {"Command1", enabled(form.Command1), [this] { form.Command1_Click(); }},
            {"Image1", always, [this] { form.Image1_Click(); }},
            {"Image4", [this] { return form.Image4.visible; }, [this] { form.Image4_Click(); }},
            {"Image5", [this] { return form.Image5.visible; }, [this] { form.Image5_Click(); }},
            {"Image6", [this] { return form.Image6.visible; }, [this] { form.Image6_Click(); }},
            {"menu Image1", menuShown, [this] { game.form2.Image1_Click(); }},
            {"menu Image2", menuShown, [this] { game.form2.Image2_Click(); }},
            {"menu Image3", menuShown, [this] { game.form2.Image3_Click(); }},
            {"menu close box", [this] { return game.form2.window != MenuWindow::NotCreated; },
             [this] { game.form2.closedByCloseBox(); }},
            {"Left", always, [this] { form.Form_KeyDown(37, 0); }},
            {"Right", always, [this] { form.Form_KeyDown(39, 0); }},
        };
    }

    // Mostly quick clicks, now and then a long pause so the pet tires and starves.
    qint64 nextPause()
    {
        // One pause in ten is drawn from up to five minutes, the others from up to three seconds,
        // about 16 seconds on average. Zero is included, so two actions can fall on the same
        // millisecond with no tick between them.
        if (std::uniform_int_distribution<int>(0, 9)(chance_) == 0)
            return std::uniform_int_distribution<qint64>(0, 300'000)(chance_);
        return std::uniform_int_distribution<qint64>(0, 3'000)(chance_);
    }

    void act()
    {
        std::vector<const Action*> possible;
        for (const Action& action : actions_) {
            if (action.possible())
                possible.push_back(&action);
        }
        // Image1, Left and Right can be chosen at any time, so the list is not empty and size() -
        // 1 cannot wrap around.
        const Action* chosen = possible[std::uniform_int_distribution<std::size_t>(0, possible.size() - 1)(chance_)];
        // Noted before the action runs, so the log gives the state the action met, and an action
        // that throws is still the last event listed.
        remember(chosen->name);
        chosen->act();
    }

    // Runs every tick up to the time, one at a time, checking the rules after each.
    void waitUntil(qint64 ms)
    {
        // The next due time is asked for again after each step, because a tick may start, stop or
        // retime other timers.
        for (auto due = game.scheduler.nextDue(); due && *due <= ms; due = game.scheduler.nextDue()) {
            game.scheduler.advanceTo(*due);
            // A due time on a whole second counts as a vitals tick, which selects the stricter
            // Vigour limit in check.
            check(*due % 1000 == 0);
            visited_.insert(game.shared.PetState);
        }
        // No tick is left at or before this time; this only moves the clock on, so that the next
        // action happens at the drawn moment.
        game.scheduler.advanceTo(ms);
    }

    void remember(const char* event)
    {
        std::ostringstream line;
        line << game.scheduler.now() << " ms: " << event << " (state " << game.shared.PetState << ")";
        lastEvents_.push_back(line.str());
        if (lastEvents_.size() > 15)
            lastEvents_.pop_front();
    }

    std::string replay() const
    {
        std::ostringstream text;
        text << "seed " << seed_ << "; the last events:\n";
        for (const std::string& event : lastEvents_)
            text << "  " << event << '\n';
        return text.str();
    }

    // Gathers all the broken rules into one message before throwing, so a single failure shows
    // everything wrong at that moment. An exception also leaves waitUntil and the day's loop at
    // once, which a fatal assertion in a helper would not do.
    void check(bool afterVitalsTick)
    {
        static const std::set<int> paces = {50, 200, 500, 700, 1000};
        const Module1& shared = game.shared;
        std::ostringstream broken;
        if (!shared.PetState)
            broken << "no PetState; ";
        // Vigour may stand above 100 between vitals ticks, but not above 200. A value of 150
        // passes after a click and fails after a vitals tick.
        if (afterVitalsTick && (shared.Vigour < 0 || shared.Vigour > 100))
            broken << "Vigour " << shared.Vigour << " after a vitals tick; ";
        if (shared.Vigour < 0 || shared.Vigour > 200)
            broken << "Vigour " << shared.Vigour << "; ";
        if (shared.Satiety < 0)
            broken << "Satiety " << shared.Satiety << "; ";
        // The highest values are inclusive: FriendsFrame may be 6 but not 7.
        const struct { const char* name; int value; int highest; } counters[] = {
            {"HungerFrame", form.HungerFrame, 20}, {"MedFrame", form.MedFrame, 6},
            {"FriendsFrame", form.FriendsFrame, 6}, {"Lives", form.Lives, 3},
        };
        for (const auto& c : counters) {
            if (c.value < 0 || c.value > c.highest)
                broken << c.name << ' ' << c.value << "; ";
        }
        if (!paces.count(form.Timer1.interval()) || form.Timer2.interval() != 150 || form.Timer3.interval() != 10
            || form.Timer4.interval() != 20000 || form.Timer5.interval() != 1000 || !form.Timer5.enabled())
            broken << "a timer interval the game never sets; ";
        for (const Scene* scene : {&game.scene, &game.menuScene}) {
            for (const Element& e : scene->elements()) {
                if (!std::isfinite(e.left) || !std::isfinite(e.top) || !std::isfinite(e.width) || !std::isfinite(e.height))
                    broken << e.name.toStdString() << " is not at a finite place; ";
            }
        }
        if (game.form2.window != MenuWindow::NotCreated && !std::isfinite(game.menuScene.outerGeometry.left()))
            broken << "the menu exists without a place; ";
        if (!broken.str().empty())
            throw std::logic_error(broken.str());
    }

    unsigned seed_ = 0;
    std::mt19937 chance_;
    std::vector<Action> actions_;
    std::deque<std::string> lastEvents_;
    // A state that one click sets and another replaces before any tick is not recorded here.
    std::set<std::optional<PetState>> visited_;  // every state the pet was in at the end of a tick
};

TEST_F(RandomDay, EveryRuleHoldsThroughADayOfRandomPlay)
{
    try {
        while (game.scheduler.now() < Day) {
            // The minimum keeps the last wait from running past the day; one more action is still
            // made at exactly that time.
            waitUntil(std::min(Day, game.scheduler.now() + nextPause()));
            act();
            check(false);
        }
    } catch (const std::exception& error) {
        FAIL() << error.what() << '\n' << replay();
    }
    // The day reached every activity, so the rules were checked in all of them.
    for (PetState state : {PetState::B, PetState::G, PetState::E, PetState::S, PetState::D, PetState::P, PetState::M,
                           PetState::F, PetState::W})
        EXPECT_TRUE(visited_.count(state)) << state << '\n' << replay();
}

} // namespace
