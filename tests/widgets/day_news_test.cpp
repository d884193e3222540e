/*
 * Plays a real game in virtual time and checks which phrases its news gives a screen reader, when,
 * and in which words. Two clocks have to move together: the game's scheduler, whose ticks change
 * the pet, and the fake clock, on which a phrase waits out its hold. The fixture steps both in
 * order of time and passes ticks and clicks through the driver, whose sync has the news look at
 * the game again. What the news sends ends in a listening stub that keeps phrase and time. A table
 * of cases covers the Russian wording, and single tests cover the hold, silence, the accessible
 * object and English.
 */
#include "fake_frame_clock.h"
#include "picture_folder.h"
#include "qt/day_news.h"
#include "qt/qt_driver.h"
#include "qt/translation.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A phrase a screen reader was given, and when.
struct Heard {
    qint64 at;
    QString phrase;
};

// Hears, as a screen reader would, every notification shown while it listens.
struct NotificationEar {
    void hear(QAccessibleEvent* event)
    {
        QAccessibleInterface* object = event->accessibleInterface();
        // The type is checked before the object is used, and a null object ends the test there,
        // before its role is asked.
        if (event->type() != QAccessible::ObjectShow || !object || object->role() != QAccessible::Notification)
            return;
        // The name is read while the event is being delivered, so the entry keeps the wording of
        // that moment.
        heard.push_back({clock.now(), object->text(QAccessible::Name)});
        lastShown = object;
    }

    // Every phrase heard, one a line.
    std::string phrases() const
    {
        QStringList all;
        for (const Heard& h : heard)
            all << h.phrase;
        return all.join(u'\n').toStdString();
    }

    const FrameClock& clock;  // the time each phrase is heard at
    // The news asks through a lambda that reads this field, so a test can stop the listening after
    // the news is built.
    bool listening = true;
    std::vector<Heard> heard;
    QAccessibleInterface* lastShown = nullptr;
};

// A started game whose news a window tells, everything in virtual time.
class DayNewsTest : public GameTest {
public:
    using GameTest::form;
    using GameTest::game;

    // The news calls back into the ear, and the ear reads the clock by reference, so the order of
    // the members below matters: clock, ear, driver, window, news. The driver is not given the
    // fake clock, which leaves the announcer's wake as the one that can be pending on it.
    DayNewsTest()
        : driver(game.scheduler),
          news(game, driver, &window, &clock,
               {[this] { return ear.listening; }, [this](QAccessibleEvent* event) { ear.hear(event); }})
    {
    }

    // Lives the game up to the time as the running program does: each tick at its time,
    // the news synced after it, the announcer's own wake-ups at theirs.
    void liveUntil(qint64 ms)
    {
        // The next due time is read again on each turn, because the tick just run may have
        // started, stopped or retimed a timer.
        for (auto due = game.scheduler.nextDue(); due && *due <= ms; due = game.scheduler.nextDue()) {
            // The clock goes first, so a phrase whose hold ends by this tick is shown before the
            // tick can change the news. With a hold over at 6100 and a tick at 6200, it is heard
            // at 6100.
            clock.advanceTo(*due);
            driver.dispatch([this, at = *due] { game.scheduler.advanceTo(at); });
        }
        game.scheduler.advanceTo(ms);  // no tick is due before
        // Shows phrases whose hold ends after the last tick, one ending exactly at ms included.
        // Both clocks now read ms, which the next liveFor counts from.
        clock.advanceTo(ms);
    }
    void liveFor(qint64 ms) { liveUntil(game.scheduler.now() + ms); }
    // The player's act, now, synced as the window syncs after a click.
    void act(const std::function<void()>& handler) { driver.dispatch(handler); }
    // Lives through the hatching and forgets what was said of it.
    void hatched()
    {
        liveUntil(6000);
        // A failed assertion leaves this method alone, not the calling test, and the hatching
        // phrase then stays in the list.
        ASSERT_EQ(game.shared.PetState, PetState::G);
        ear.heard.clear();
    }

protected:
    FakeFrameClock clock{0};
    NotificationEar ear{clock, true, {}, nullptr};
    QtDriver driver;
    QWidget window;
    DayNews news;
};

struct DayCase {
    const char* name;
    // Runs outside the fixture's class, which is why the fixture makes the form, the game and its
    // steps public.
    std::function<void(DayNewsTest&)> play;
    QStringList heard;
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const DayCase& c, std::ostream* out)
{
    *out << c.name;
}

class DayCases : public DayNewsTest, public ::testing::WithParamInterface<DayCase> {};

// Each case plays a stretch of the day on a fresh game and gives every phrase said, in order.
const DayCase Day[] = {
    {"Hatching", [](DayNewsTest& t) { t.liveFor(6000); }, {"Питомец вылупился. Гуляет"}},
    {"FallingAsleepUnderTheMoonAndWakingRested", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_Sleep_Click(); });
        t.liveFor(10000);
    }, {"Спит. Взошла луна", "Проснулся. Гуляет"}},
    {"WalkingWakesThePetUnderTheSun", [](DayNewsTest& t) {
        t.hatched();
        t.game.shared.Vigour = 10;
        t.act([&t] { t.form.B_Sleep_Click(); });
        t.liveFor(1000);
        // One click changes both the pet and the sky, and the two are told in a single phrase.
        t.act([&t] { t.form.B_Go_Click(); });
        t.liveFor(1000);
    }, {"Спит. Взошла луна", "Проснулся. Гуляет. Взошло солнце"}},
    {"APorridgeMeal", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_food_Click(); });
        t.act([&t] { t.game.form2.Image1_Click(); });
        t.liveFor(12000);
    }, {"Ест кашу", "Гуляет"}},
    {"IceCreamGivenUpForTheDrink", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_food_Click(); });
        t.act([&t] { t.game.form2.Image2_Click(); });
        t.liveFor(2000);
        // Two seconds into the ice cream the pet is still eating, so the drink follows with no
        // word of walking between them.
        t.act([&t] { t.form.B_food_Click(); });
        t.act([&t] { t.game.form2.Image3_Click(); });
        t.liveFor(12000);
    }, {"Ест мороженое", "Пьёт напиток", "Гуляет"}},
    {"HungerUntilFed", [](DayNewsTest& t) {
        t.hatched();
        // Written past the driver, so no sync follows at once: the hunger is told after a tick
        // within the next five seconds.
        t.game.shared.Satiety = 31;
        t.liveFor(5000);
        t.act([&t] { t.form.B_food_Click(); });
        t.act([&t] { t.game.form2.Image1_Click(); });
        t.liveFor(12000);
    }, {"Голоден и просит есть", "Ест кашу", "Гуляет"}},
    {"Medicine", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_med_Click(); });
        t.liveFor(6000);
    }, {"Принимает лекарство", "Гуляет"}},
    {"TheRobotComesPlaysAndGoes", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_robot_Click(); });
        t.liveFor(40000);
    }, {"Идёт робот", "Играет с роботом", "Гуляет", "Робот ушёл"}},
    {"WalkingAwayFromTheRobotsGameSendsItOff", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_robot_Click(); });
        // Looks for the start of the game in steps of 10 ms and gives up after 4000 of them, 40
        // seconds, so a robot that never arrives fails the case instead of hanging it.
        for (int step = 0; step < 4000 && t.game.shared.PetState != PetState::F; ++step)
            t.liveFor(10);
        // Lets the phrase about the game outlast its hold; a click made sooner would replace it.
        t.liveFor(1000);
        t.act([&t] { t.form.B_Go_Click(); });
        t.liveFor(1000);
    }, {"Идёт робот", "Играет с роботом", "Гуляет. Робот ушёл"}},
    {"PlayTimeOutOfTheObjectsReach", [](DayNewsTest& t) {
        t.hatched();
        // Far above the objects, which fall from their parking places or restart above the window.
        t.form.Image1.top = -20000;
        t.act([&t] { t.form.B_play_Click(); });
        t.liveFor(21000);
    }, {"Время игры началось. Уворачивается от падающих предметов", "Время игры вышло. Гуляет"}},
    {"AHitInPlayTime", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_play_Click(); });
        // The clock half a second above the pet.
        Form1& f = t.form;
        f.I4.left = f.Image1.left;
        // The object's lower edge starts 1000 units above the pet's top. The fall leaves time for
        // the opening phrase to be said before the hit brings the next one.
        f.I4.top = f.Image1.top - f.I4.height - 1000;
        t.liveFor(21000);
    }, {"Время игры началось. Уворачивается от падающих предметов", "Питомца задело", "Время игры вышло. Гуляет"}},
    {"DeathAndGettingUp", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_death_Click(); });
        t.liveFor(1000);
        t.act([&t] { t.form.Image1_Click(); });
        t.liveFor(1000);
    }, {"Умер", "Гуляет"}},
    {"ASpareLifeHatchesANewPet", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_death_Click(); });
        t.liveFor(1000);
        t.act([&t] { t.form.Image5_Click(); });
        // The new egg takes as long as the first one, so six seconds reach the second hatching.
        t.liveFor(6000);
    }, {"Умер", "Запасная жизнь потрачена, осталось запасных жизней: 2. Вылупляется из яйца", "Питомец вылупился. Гуляет"}},
    {"TheLaterOfTwoChangesCloseTogether", [](DayNewsTest& t) {
        t.hatched();
        t.act([&t] { t.form.B_Sleep_Click(); });
        // Half a hold is too short for the sleep to be told. The sunrise is still said, though the
        // moon was not.
        t.liveFor(Announcer::HoldMs / 2);
        t.act([&t] { t.form.B_Go_Click(); });
        t.liveFor(1000);
    }, {"Проснулся. Гуляет. Взошло солнце"}},
    {"NothingForAMinuteOfWalkingAndGaugeSteps", [](DayNewsTest& t) {
        t.hatched();
        t.liveFor(60000);
    }, {}},
};

TEST_P(DayCases, SaysEachChangeOnceInThePlayersLanguage)
{
    GetParam().play(*this);
    // One string a side compares number, order and wording together, and a failure prints readable
    // lines. A case with no phrases compares two empty strings.
    EXPECT_EQ(ear.phrases(), GetParam().heard.join(u'\n').toStdString());
}

// The case's name becomes part of the test's name, so it must be made of letters and digits and be
// unique in the table.
INSTANTIATE_TEST_SUITE_P(PetsDay, DayCases, ::testing::ValuesIn(Day),
                         [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

TEST_F(DayNewsTest, APhraseIsShownAfterItsHoldAndANewerOneHeldAfreshTakesItsPlace)
{
    hatched();
    const qint64 start = game.scheduler.now();
    act([this] { form.B_death_Click(); });
    // The last millisecond of the hold, and in the next step the first one after it, pin the
    // moment exactly.
    liveUntil(start + Announcer::HoldMs - 1);
    EXPECT_TRUE(ear.heard.empty()) << "said before its hold was over";
    liveUntil(start + Announcer::HoldMs);
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0].at, start + Announcer::HoldMs);

    ear.heard.clear();
    act([this] { form.Image1_Click(); });
    liveUntil(start + Announcer::HoldMs + 60);
    act([this] { form.B_death_Click(); });
    // Getting up at start + HoldMs would be told at start + 2 * HoldMs. The death 60 ms later
    // replaces it and is due at start + 2 * HoldMs + 60, so silence one millisecond before that
    // shows both that the first phrase was dropped and that the hold began again.
    liveUntil(start + Announcer::HoldMs + 60 + Announcer::HoldMs - 1);
    EXPECT_TRUE(ear.heard.empty()) << "the newer phrase was not held afresh";
    liveFor(1000);
    ASSERT_EQ(ear.heard.size(), 1u);
    EXPECT_EQ(ear.heard[0].at, start + 60 + 2 * Announcer::HoldMs);
    EXPECT_EQ(ear.heard[0].phrase, QStringLiteral("Умер"));
}

TEST_F(DayNewsTest, NothingIsHeldOrSentWhileNoAssistiveTechnologyListens)
{
    ear.listening = false;
    liveFor(6000);
    act([this] { form.B_Sleep_Click(); });
    // Checked before time moves on, while a held phrase would still have its wake pending.
    EXPECT_FALSE(clock.nextWake()) << "a phrase is held";
    liveFor(1000);
    EXPECT_TRUE(ear.heard.empty());
}

TEST_F(DayNewsTest, TheNotificationIsShownWithThePhraseAsItsNameOutsideTheWindowsChildren)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    liveFor(6000);
    QAccessibleInterface* shown = ear.lastShown;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(QAccessible::Name), QStringLiteral("Питомец вылупился. Гуляет"));
    EXPECT_FALSE(shown->state().invisible);
    EXPECT_FALSE(shown->state().focused);
    QAccessibleInterface* main = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(shown->parent(), main);
    // The notification names the window as its parent, yet the window does not count it among its
    // children.
    EXPECT_EQ(main->indexOfChild(shown), -1);
}

// The English translation, installed before the game is built.
struct InstalledEnglish {
    std::unique_ptr<QTranslator> translation = installTranslation(QLocale(QStringLiteral("en_GB")));
};

// Bases are built in the order written, so the translation is in place before the fixture makes
// the game and its news, and it outlives them.
class DayNewsInEnglish : public InstalledEnglish, public DayNewsTest {};

TEST_F(DayNewsInEnglish, EverySpareLifeSaysHowManyAreLeft)
{
    ASSERT_NE(translation, nullptr);
    hatched();
    Form1& pet = form;
    // Three lives give 2, 1 and 0 left, which tries the singular once and the plural on both sides
    // of it.
    for (const auto spend : {&Form1::Image4_Click, &Form1::Image5_Click, &Form1::Image6_Click}) {
        act([&pet] { pet.B_death_Click(); });
        liveFor(1000);
        act([&pet, spend] { (pet.*spend)(); });
        liveFor(6000);
    }
    EXPECT_EQ(ear.phrases(), QStringList({
        "Dead", "Spare life used, 2 spare lives left. Hatching from the egg", "The pet has hatched. Walking",
        "Dead", "Spare life used, 1 spare life left. Hatching from the egg", "The pet has hatched. Walking",
        "Dead", "Spare life used, 0 spare lives left. Hatching from the egg", "The pet has hatched. Walking",
    }).join(u'\n').toStdString());
}

TEST_F(DayNewsInEnglish, HungerTheMealAndTheEndOfPlayTimeAreSaidInEnglish)
{
    ASSERT_NE(translation, nullptr);
    hatched();
    Form1& pet = form;
    // Far above the objects, which fall from their parking places or restart above the window.
    pet.Image1.top = -20000;
    act([&pet] { pet.B_play_Click(); });
    liveFor(21000);
    // Hunger is set after play time has ended, so the two pieces of news do not fall into one
    // hold.
    game.shared.Satiety = 31;
    liveFor(5000);
    act([&pet] { pet.B_food_Click(); });
    act([this] { game.form2.Image1_Click(); });
    liveFor(12000);
    EXPECT_EQ(ear.phrases(), QStringList({
        "Play time has begun. Dodging the falling things", "Play time is over. Walking",
        "Hungry, asking for food", "Eating porridge", "Walking",
    }).join(u'\n').toStdString());
}

// Qt's own test of listening, which no screen reader passes offscreen.
TEST_F(DayNewsTest, NothingIsHeldWhereQtSaysNoAssistiveTechnologyListens)
{
    ASSERT_FALSE(QAccessible::isActive());
    FakeFrameClock ownClock{0};
    // Built without the listening functions, so it asks Qt. It shares the game with the fixture's
    // own news, whose one phrase proves that there was something to tell.
    DayNews toQt(game, driver, &window, &ownClock);
    liveFor(6000);
    ASSERT_EQ(ear.heard.size(), 1u) << "the hatching went unsaid";
    // Nothing moves this clock, so a phrase held at the hatching would still be waiting here.
    EXPECT_FALSE(ownClock.nextWake());
}

} // namespace
