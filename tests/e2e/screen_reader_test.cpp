#include "game_screen.h"
#include "orca_session.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// What the player hears in one language: what the keyboard focus reaches, in Tab order, and
// the news of the pet's day.
struct Language {
    const char* name;
    const char* locale;
    const char* screenReaderOn;  // Orca's first words
    const char* die;
    const char* sleep;
    const char* walk;
    const char* play;
    const char* robot;
    const char* feed;
    const char* exit;
    const char* heal;
    const char* vigour;
    const char* satiety;
    const char* pet;
    const char* firstLife;
    const char* secondLife;
    const char* thirdLife;
    const char* hatched;
    const char* asleep;
    const char* awake;
    const char* dead;
    const char* spareLifeUsed;
    const char* robotComing;
    const char* robotPlaying;
    const char* walking;
    const char* robotGone;
    const char* playTime;
    const char* hit;
    const char* playTimeOver;
    const char* medicine;
    const char* porridge;
};

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.name;
}

const Language Russian{
    "Russian", "ru_RU.UTF-8", "Чтение с экрана включено.",
    "Умереть", "Спать", "Ходить", "Играть", "Робот", "Кормить", "Выход", "Лечить", "Бодрость", "Сытость",
    "Питомец", "Запасная жизнь 1", "Запасная жизнь 2", "Запасная жизнь 3",
    "Питомец вылупился. Гуляет",
    "Спит. Взошла луна",
    "Проснулся. Гуляет. Взошло солнце",
    "Умер",
    "Запасная жизнь потрачена, осталось запасных жизней: 2. Вылупляется из яйца",
    "Идёт робот",
    "Играет с роботом",
    "Гуляет",
    "Робот ушёл",
    "Время игры началось. Уворачивается от падающих предметов",
    "Питомца задело",
    "Время игры вышло. Гуляет",
    "Принимает лекарство",
    "Ест кашу",
};

const Language English{
    "English", "en_US.UTF-8", "Screen reader on.",
    "Die", "Sleep", "Walk", "Play", "Robot", "Feed", "Exit", "Heal", "Vigour", "Satiety",
    "Pet", "Spare life 1", "Spare life 2", "Spare life 3",
    "The pet has hatched. Walking",
    "Sleeping. The moon is up",
    "Woke up. Walking. The sun is up",
    "Dead",
    "Spare life used, 2 spare lives left. Hatching from the egg",
    "The robot is coming",
    "Playing with the robot",
    "Walking",
    "The robot has gone",
    "Play time has begun. Dodging the falling things",
    "The pet was hit",
    "Play time is over. Walking",
    "Taking medicine",
    "Eating porridge",
};

// The falling clock and padlock keep their design columns until they first fall past the
// window: the pet's left edge at this column puts it under both.
const int UnderTheClockAndPadlock = 216;

// The game played by a blind player from the keyboard, with Orca on its own desktop. Every
// case starts once Orca has said the pet hatched, and ends the game with Ctrl+Q.
class ScreenReader : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(orca.problem().isEmpty()) << qPrintable(orca.problem());
        ASSERT_EQ(orca.spoken().value(0), QString::fromUtf8(L.screenReaderOn));
        QProcessEnvironment env = orca.environment();
        // The sanitizers' settings, which the suite gives every program it tests.
        for (const char* setting : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
            if (qEnvironmentVariableIsSet(setting))
                env.insert(QLatin1String(setting), qEnvironmentVariable(setting));
        }
        game.setProcessEnvironment(env);
        game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
        ASSERT_TRUE(game.waitForStarted(5000));
        window = waitForMainWindow(orca.x(), game, 30s);
        ASSERT_NE(window, 0u) << "the game's window never showed: " << game.fate();
        ASSERT_TRUE(hears(L.hatched, 60s));
    }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << "when the case failed, " << game.fate();
    }

    // Where in what Orca said the first utterance after the first `since` that passes the
    // test stands, once it is said; nothing when it is not said before the timeout or the
    // game ends first.
    std::optional<qsizetype> waitForSpeech(qsizetype since, const std::function<bool(const QString&)>& test,
                                           std::chrono::milliseconds timeout)
    {
        std::optional<qsizetype> found;
        game.waitWhileRunning([&] { return (found = orca.findSpeech(since, test)).has_value(); }, timeout);
        return found;
    }

    // Whether Orca says the news, after what it was last heard to say, as a notification:
    // one word for the role, then the phrase.
    bool hears(const char* news, std::chrono::milliseconds timeout)
    {
        const QRegularExpression notification(QStringLiteral("^\\S+ ") + QRegularExpression::escape(QString::fromUtf8(news))
                                              + QStringLiteral("\\.$"));
        const auto said = waitForSpeech(heard, [&](const QString& s) { return notification.match(s).hasMatch(); }, timeout);
        if (!said) {
            ADD_FAILURE() << "Orca never said \"" << news << "\"; it said:\n" << qPrintable(orca.spoken().mid(heard).join(u'\n'));
            return false;
        }
        heard = *said + 1;
        return true;
    }

    // What the keyboard focus reaches, in the order Tab takes it round the window.
    QStringList focusOrder() const
    {
        QStringList names;
        for (const char* name : {L.die, L.sleep, L.walk, L.play, L.robot, L.feed, L.exit, L.heal, L.vigour, L.satiety,
                                 L.pet, L.firstLife, L.secondLife, L.thirdLife})
            names << QString::fromUtf8(name);
        return names;
    }

    // Presses Tab, or Shift+Tab, and gives what Orca then names the focus, or nothing.
    QString tab(bool backwards = false)
    {
        const QStringList names = focusOrder();
        const auto named = [&](const QString& said) {
            for (const QString& name : names) {
                if (said.startsWith(name + u' '))
                    return name;
            }
            return QString();
        };
        const qsizetype since = orca.spoken().size();
        press(backwards ? "shift+Tab" : "Tab");
        const auto focus = waitForSpeech(since, [&](const QString& s) { return !named(s).isEmpty(); }, 15s);
        focused = focus ? named(orca.spoken().value(*focus)) : QString();
        return focused;
    }

    // Tabs round the window, the shorter way from where the focus was last named, until
    // Orca names the target; false when it never does.
    bool tabTo(const char* target)
    {
        const QStringList order = focusOrder();
        const QString wanted = QString::fromUtf8(target);
        const qsizetype ahead = (order.indexOf(wanted) - order.indexOf(focused) + order.size()) % order.size();
        const bool backwards = order.contains(focused) && ahead > order.size() / 2;
        for (qsizetype presses = 0; presses < order.size() + 2; ++presses) {
            if (tab(backwards) == wanted)
                return true;
        }
        ADD_FAILURE() << "Tab never reached " << target;
        return false;
    }

    void press(const char* keysym) { orca.x().key(window, QString::fromLatin1(keysym)); }

    // Where steering the pet came to: whether its left edge was seen within a few steps of
    // the column, and how often the pet was seen turned the way an arrow key sent it.
    struct Steering {
        bool reached = false;
        int turns = 0;
    };

    // Steers the walking pet with the arrow keys until its left edge stands within a few
    // steps of the column, and then, while `keepUntil` says so, keeps it there, until the
    // timeout or the game's end.
    Steering keepThePetAt(int column, const std::function<bool()>& keepUntil, std::chrono::milliseconds timeout)
    {
        const QList<QImage> walking = walkingPictures();  // two facing left, then two facing right
        const int band = 12;
        Steering steering;
        std::optional<bool> sentRight;  // the way the last arrow key sent the pet, until it is seen to turn
        game.waitWhileRunning([&] {
            const std::optional<Sighting> pet = findAnyOnRow(orca.x().screenshot(window), walking);
            if (pet) {
                const bool facingRight = pet->index >= 2;
                if (sentRight == facingRight) {
                    ++steering.turns;
                    sentRight.reset();
                }
                if (pet->left < column - band && !facingRight) {
                    press("Right");
                    sentRight = true;
                } else if (pet->left > column + band && facingRight) {
                    press("Left");
                    sentRight = false;
                }
                steering.reached = steering.reached || std::abs(pet->left - column) <= band;
            }
            return steering.reached && (!keepUntil || keepUntil());
        }, timeout);
        return steering;
    }

    // Whether Orca, after the utterance `since`, names the element as the focus, as Tab's
    // landing is named.
    bool namesTheFocus(const char* name, qsizetype since, std::chrono::milliseconds timeout)
    {
        const QString named = QString::fromUtf8(name) + u' ';
        if (waitForSpeech(since, [&](const QString& s) { return s.startsWith(named); }, timeout))
            return true;
        ADD_FAILURE() << "Orca never named " << name << " the focus; it said:\n" << qPrintable(orca.spoken().mid(since).join(u'\n'));
        return false;
    }

    void quitWithCtrlQ()
    {
        press("ctrl+q");
        EXPECT_EQ(game.endsWithin(10s), 0) << "Ctrl+Q did not end the game well: " << game.fate();
    }

    const Language& L = GetParam();
    OrcaSession orca{QString::fromLatin1(GetParam().locale)};
    TestProcess game;
    unsigned long window = 0;
    qsizetype heard = 0;  // utterances already matched or passed
    QString focused;      // what Orca last named the focus
};

// Keys that change what the pet does, each change said as it comes, none taking the focus.
TEST_P(ScreenReader, SaysTheSleepTheWakingAndTheMedicineThatKeysBring)
{
    ASSERT_TRUE(tabTo(L.sleep));
    press("space");
    EXPECT_TRUE(hears(L.asleep, 10s));
    ASSERT_EQ(tab(), QString::fromUtf8(L.walk));
    press("space");
    EXPECT_TRUE(hears(L.awake, 10s));

    ASSERT_TRUE(tabTo(L.heal));
    press("space");
    EXPECT_TRUE(hears(L.medicine, 10s));
    EXPECT_TRUE(hears(L.walking, 15s));
    quitWithCtrlQ();
}

// The focus starts on the die button; the pet and the first spare life lie past the gauges.
TEST_P(ScreenReader, SaysTheDeathTheGettingUpAndTheSpareLifeSpent)
{
    ASSERT_EQ(tab(), QString::fromUtf8(L.sleep));
    ASSERT_EQ(tab(true), QString::fromUtf8(L.die));
    press("space");
    EXPECT_TRUE(hears(L.dead, 10s));
    ASSERT_TRUE(tabTo(L.pet));
    press("space");
    EXPECT_TRUE(hears(L.walking, 10s)) << "the pet did not get up";
    ASSERT_EQ(tab(), QString::fromUtf8(L.firstLife));
    press("space");
    EXPECT_TRUE(hears(L.spareLifeUsed, 10s));
    EXPECT_TRUE(hears(L.hatched, 30s));
    quitWithCtrlQ();
}

TEST_P(ScreenReader, SaysTheMealChosenInTheFoodMenuFromTheKeyboard)
{
    ASSERT_TRUE(tabTo(L.feed));
    press("space");
    const unsigned long menu = orca.x().waitForWindow(game, QStringLiteral("^Food$"), 30s);
    ASSERT_NE(menu, 0u) << "the food menu never showed";
    // The focus opens on the porridge.
    orca.x().key(menu, QStringLiteral("Return"));
    EXPECT_TRUE(hears(L.porridge, 10s));
    quitWithCtrlQ();
}

// The robot's visit runs on its own clock once called: each of its turns is said unasked.
TEST_P(ScreenReader, SaysTheRobotComingPlayingAndGoing)
{
    ASSERT_TRUE(tabTo(L.robot));
    press("space");
    EXPECT_TRUE(hears(L.robotComing, 15s));
    EXPECT_TRUE(hears(L.robotPlaying, 30s));
    EXPECT_TRUE(hears(L.walking, 15s));
    EXPECT_TRUE(hears(L.robotGone, 30s));
    quitWithCtrlQ();
}

// Play time gives the pet the focus, where the arrows steer it under the falling clock and
// padlock; the hit gives the focus back to the play button, and all through the twenty
// seconds no gauge is read out.
TEST_P(ScreenReader, PlayTimeFocusesThePetSteeredFromThereAndReadsOutNoGauge)
{
    ASSERT_TRUE(tabTo(L.play));
    ASSERT_TRUE(keepThePetAt(UnderTheClockAndPadlock, {}, 30s).reached) << "the pet never came under the clock";
    const qsizetype playing = orca.spoken().size();
    press("space");
    const QString hit = QString::fromUtf8(L.hit);
    const Steering steered = keepThePetAt(
        UnderTheClockAndPadlock, [&] { return orca.spoken().mid(playing).join(u'\n').contains(hit); }, 30s);
    EXPECT_TRUE(namesTheFocus(L.pet, playing, 1s)) << "play time did not give the pet the focus";
    EXPECT_GT(steered.turns, 0) << "the pet never turned at an arrow key in play time";
    EXPECT_TRUE(hears(L.playTime, 1s));
    EXPECT_TRUE(hears(L.hit, 1s));
    EXPECT_TRUE(namesTheFocus(L.play, playing, 10s)) << "the focus did not come back to the play button";
    EXPECT_TRUE(hears(L.playTimeOver, 30s));
    const QStringList numbers
        = orca.spoken().mid(playing, heard - playing).filter(QRegularExpression(QStringLiteral("^\\d+\\W*$")));
    EXPECT_TRUE(numbers.isEmpty()) << "a gauge was read out in play time: " << qPrintable(numbers.join(u' '));
    quitWithCtrlQ();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenReader, ::testing::Values(Russian, English),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

} // namespace
