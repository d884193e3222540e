/*
 * Checks two steps: condensing a running game into a DayView, and turning a pair of such views
 * into a line of Russian news. The first suite plays handlers on a fresh fixture game and compares
 * the view then read from it. The second needs no game and hands written-out views to dayNews.
 * Both are tables of named rows, and a field a row leaves out keeps its default, so a row also
 * states what must not be set.
 */
#include "activities/day_view.h"
#include "picture_folder.h"

#include <gtest/gtest.h>

#include <functional>

// Found by the argument's own namespace, so it stays outside the unnamed one.
void PrintTo(const DayView& v, std::ostream* out)
{
    *out << v.petState << " food " << (v.food ? char(*v.food) : '-') << " moon " << v.moon << " play time "
         << v.playTime << " falling " << v.falling << " robot here " << v.robotHere << " coming " << v.robotComing
         << " spare lives " << v.spareLives;
}

namespace {

// The two forms are passed to play in a fixed order, main form first and food menu second. The
// seen view is compared as a whole after play has returned.
struct ViewCase {
    const char* what;
    std::function<void(Form1&, Form2&)> play;
    DayView seen;
};

// GoogleTest finds this overload through the argument's namespace. Without it a failing row would
// be printed as raw bytes, since a struct holding a std::function has no printer of its own.
void PrintTo(const ViewCase& c, std::ostream* out)
{
    *out << c.what;
}

// GameTest already brings the GoogleTest base class, so the parameter comes in through
// WithParamInterface. TestWithParam would add a second one.
class ViewOfTheDay : public GameTest, public ::testing::WithParamInterface<ViewCase> {};

// Each case plays a fresh game through the game's own handlers and ticks.
TEST_P(ViewOfTheDay, IsReadFromTheGame)
{
    // No simulated time passes here. Where a case needs a tick it calls the timer handler itself,
    // so the view depends on the calls in the row and on nothing else.
    GetParam().play(form, game.form2);
    EXPECT_EQ(dayView(game), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Play, ViewOfTheDay, ::testing::Values(
    ViewCase{"a fresh game", [](Form1&, Form2&) {}, {.petState = PetState::B, .spareLives = 3}},
    ViewCase{"bedtime", [](Form1& f, Form2&) { f.B_Sleep_Click(); },
             {.petState = PetState::S, .moon = true, .spareLives = 3}},
    ViewCase{"a walk after bedtime", [](Form1& f, Form2&) { f.B_Sleep_Click(); f.B_Go_Click(); },
             {.petState = PetState::G, .spareLives = 3}},
    ViewCase{"porridge", [](Form1& f, Form2& menu) { f.B_food_Click(); menu.Image1_Click(); },
             {.petState = PetState::E, .food = FoodKind::K, .spareLives = 3}},
    ViewCase{"a meal over", [](Form1& f, Form2& menu) {
        // The drink is chosen and the walk button then breaks the meal off. The expected view has
        // no food, so an earlier choice must not linger in it.
        f.B_food_Click();
        menu.Image3_Click();
        f.B_Go_Click();
    }, {.petState = PetState::G, .spareLives = 3}},
    ViewCase{"play time", [](Form1& f, Form2&) { f.B_play_Click(); },
             {.petState = PetState::P, .playTime = true, .falling = true, .spareLives = 3}},
    ViewCase{"play time up", [](Form1& f, Form2&) { f.B_play_Click(); f.Timer4_Timer(); },
             {.petState = PetState::G, .spareLives = 3}},
    ViewCase{"the robot still beyond the edge", [](Form1& f, Form2&) { f.B_robot_Click(); f.Timer2_Timer(); },
             {.petState = PetState::B, .spareLives = 3}},
    ViewCase{"the robot in and coming", [](Form1& f, Form2&) {
        // One Timer2 tick after the button leaves the robot out of the view, as the case above
        // shows. Four ticks bring it in.
        f.B_robot_Click();
        for (int step = 0; step < 4; ++step)
            f.Timer2_Timer();
    }, {.petState = PetState::B, .robotHere = true, .robotComing = true, .spareLives = 3}},
    ViewCase{"the robot hidden in playing with the pet", [](Form1& f, Form2&) {
        // The robot is set down on the pet's own position instead of being walked there. Timer2
        // has to run before Timer1 for the state F expected here, in which the robot still counts
        // as here but no longer as coming.
        f.B_robot_Click();
        f.Im_robot.left = f.Image1.left;
        f.Timer2_Timer();
        f.Timer1_Timer();
    }, {.petState = PetState::F, .robotHere = true, .spareLives = 3}},
    ViewCase{"a spare life spent", [](Form1& f, Form2&) { f.B_death_Click(); f.Image5_Click(); },
             {.petState = PetState::B, .spareLives = 2}}));

// The order matters: before is the older view and now the newer. An empty news string means the
// change is not worth telling.
struct NewsCase {
    const char* what;
    DayView before;
    DayView now;
    const char* news;
};

void PrintTo(const NewsCase& c, std::ostream* out)
{
    *out << c.what;
}

class NewsOfTheDay : public ::testing::TestWithParam<NewsCase> {};

TEST_P(NewsOfTheDay, TellsWhatChangedInThePlayersOrder)
{
    // The expected texts are Cyrillic literals, so they are read as UTF-8. Sentences are joined by
    // a full stop and a space, with none at the end: first what began or ended, then the pet's new
    // state, then the moon or sun.
    EXPECT_EQ(dayNews(GetParam().before, GetParam().now), QString::fromUtf8(GetParam().news));
}

const DayView Walking{.petState = PetState::G, .spareLives = 3};
const DayView Playing{.petState = PetState::P, .playTime = true, .falling = true, .spareLives = 3};
// Differs from Playing in falling alone, so the step from Playing to Hit isolates the news of a
// hit.
const DayView Hit{.petState = PetState::P, .playTime = true, .spareLives = 3};
const DayView Sleeping{.petState = PetState::S, .moon = true, .spareLives = 3};
const DayView Dead{.petState = PetState::D, .spareLives = 3};
const DayView Hatching{.petState = PetState::B, .spareLives = 3};

// Several rows pin down silence. A robot that stops coming but is still here gives no news, a pet
// dying asleep is not reported as woken, and a waking with the moon still up says nothing of the
// sun. The number of lives told is the one in the newer view: 3 before and 2 now gives 2.
INSTANTIATE_TEST_SUITE_P(Changes, NewsOfTheDay, ::testing::Values(
    NewsCase{"nothing", Walking, Walking, ""},
    NewsCase{"hatched", Hatching, Walking, "Питомец вылупился. Гуляет"},
    NewsCase{"a spare life spent", Dead, {.petState = PetState::B, .spareLives = 2},
             "Запасная жизнь потрачена, осталось запасных жизней: 2. Вылупляется из яйца"},
    NewsCase{"play time starts", Walking, Playing, "Время игры началось. Уворачивается от падающих предметов"},
    NewsCase{"a hit", Playing, Hit, "Питомца задело"},
    NewsCase{"play time up while falling", Playing, Walking, "Время игры вышло. Гуляет"},
    NewsCase{"play time up after a hit", Hit, Walking, "Время игры вышло. Гуляет"},
    NewsCase{"bedtime", Walking, Sleeping, "Спит. Взошла луна"},
    NewsCase{"woken by the walk button", Sleeping, Walking, "Проснулся. Гуляет. Взошло солнце"},
    NewsCase{"woken rested, the moon still up", Sleeping, {.petState = PetState::G, .moon = true, .spareLives = 3},
             "Проснулся. Гуляет"},
    NewsCase{"died asleep: no waking", Sleeping, {.petState = PetState::D, .moon = true, .spareLives = 3}, "Умер"},
    NewsCase{"porridge", Walking, {.petState = PetState::E, .food = FoodKind::K, .spareLives = 3}, "Ест кашу"},
    NewsCase{"ice cream given up for the drink", {.petState = PetState::E, .food = FoodKind::C, .spareLives = 3},
             {.petState = PetState::E, .food = FoodKind::B, .spareLives = 3}, "Пьёт напиток"},
    NewsCase{"the robot comes", Walking, {.petState = PetState::G, .robotHere = true, .robotComing = true, .spareLives = 3},
             "Идёт робот"},
    NewsCase{"the robot turns back", {.petState = PetState::G, .robotHere = true, .robotComing = true, .spareLives = 3},
             {.petState = PetState::G, .robotHere = true, .spareLives = 3}, ""},
    NewsCase{"the robot goes", {.petState = PetState::G, .robotHere = true, .spareLives = 3}, Walking, "Робот ушёл"}));

} // namespace
