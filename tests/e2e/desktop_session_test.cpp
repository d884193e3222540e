#include "at_spi.h"
#include "weston_session.h"
#include "x_session.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// File names are appended directly to these three folders, so each macro has to end in a slash.
const QString BuildDir = QString::fromUtf8(PILEMO_BUILD_DIR);
const QString PictureDir = QString::fromUtf8(PILEMO_PICTURE_DIR);
const QString ArtDir = QString::fromUtf8(PILEMO_ART_DIR);
const QPoint PetPlace(256, 344);   // Image1, from the client area's top-left
const QPoint LifePlace(496, 216);  // Image6, the third spare life
const QRgb Teal = qRgb(0, 128, 128);

// Loads a picture in a format without transparency, so that comparing its pixels with a
// screenshot's compares colours alone.
QImage art(const QString& file)
{
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Whether the picture stands at that place pixel for pixel; a single differing pixel is enough for
// false.
bool showsAt(const QImage& shot, const QImage& picture, QPoint place)
{
    // A picture reaching past any edge does not count as shown, and the check keeps the loops
    // below from reading outside the screenshot.
    if (!shot.rect().contains(QRect(place, picture.size())))
        return false;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (shot.pixel(place + QPoint(x, y)) != picture.pixel(x, y))
                return false;
        }
    }
    return true;
}

// Where the picture shows in the screenshot, or nothing.
std::optional<QPoint> find(const QImage& shot, const QImage& picture)
{
    // The "<=" lets the picture touch the bottom and right edges: one 32 pixels wide is tried at x
    // from 0 to 68 in a screenshot 100 wide. A picture larger than the screenshot is never tried.
    for (int y = 0; y + picture.height() <= shot.height(); ++y) {
        for (int x = 0; x + picture.width() <= shot.width(); ++x) {
            // Comparing the first pixel alone rules out most places cheaply before the full
            // comparison. Rows are scanned from the top and each from the left, so the topmost
            // match is returned.
            if (shot.pixel(x, y) == picture.pixel(0, 0) && showsAt(shot, picture, {x, y}))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

class DesktopSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(atSpi.ready()) << "the session bus did not start"; }

    void TearDown() override
    {
        if (HasFailure())
            ADD_FAILURE() << "when the case failed, " << game.fate();
    }

    // The environment comes by value because the bus's variables are added to it; the caller's
    // copy stays as it was.
    void start(QProcessEnvironment env)
    {
        atSpi.addTo(env);
        game.setProcessEnvironment(env);
        game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
        ASSERT_TRUE(game.waitForStarted(5000));
    }

    // Polls the fact until it holds, giving up at the timeout or once the game has ended.
    bool waitFor(const std::function<bool()>& fact, std::chrono::milliseconds timeout)
    {
        return game.waitWhileRunning(fact, timeout);
    }

    // The game's accessible root, once it is on the bus.
    AtSpiSession::Node application()
    {
        std::optional<AtSpiSession::Node> app;
        waitFor([&] { return (app = atSpi.application(QStringLiteral("Pilemo"))).has_value(); }, 30s);
        EXPECT_TRUE(app) << "the game never joined the accessibility bus: " << game.fate();
        return app.value_or(AtSpiSession::Node{});
    }

    // Starts the game on the compositor, with its protocol recorded, and gives the screen
    // position of its main window's client area, found from the egg or one of its cracks
    // (the four seconds of hatching at the pet's place), with the screenshot it was found in.
    std::optional<QPoint> startOnWayland(WestonSession& weston, QImage& shot)
    {
        EXPECT_TRUE(weston.recordProtocol());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        weston.addTo(env);
        start(env);
        const QImage hatching[] = {art(ArtDir + QStringLiteral("stored/egg.xpm")), art(PictureDir + QStringLiteral("b1.bmp")),
                                   art(PictureDir + QStringLiteral("b2.bmp")), art(PictureDir + QStringLiteral("b3.bmp"))};
        std::optional<QPoint> pet;
        // The hatching starts when the window shows, which a busy machine may delay.
        waitFor([&] {
            shot = weston.screenshot();
            for (const QImage& picture : hatching) {
                if ((pet = find(shot, picture)))
                    return true;
            }
            return false;
        }, 15s);
        EXPECT_TRUE(pet) << "neither the egg nor any of its cracks is on the screen";
        if (!pet)
            return std::nullopt;
        return *pet - PetPlace;
    }

    // Presses the exit button the way a screen-reader user would, and returns the game's
    // status, or -1 when it did not end well.
    int exitThroughTheExitButton(const AtSpiSession::Node& app)
    {
        const auto exit = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Выход"));
        EXPECT_TRUE(exit);
        if (!exit || !atSpi.act(*exit, QStringLiteral("Press")))
            return -1;
        return game.endsWithin(5s);
    }

    // Whether an event of the kind about the node was heard after the first `since` events.
    bool heardOf(const AtSpiSession::Node& node, const QString& kind, qsizetype since, int detail = -1)
    {
        // Fetching the list also takes in the events that have just arrived, so a caller that
        // polls this sees new ones on each try.
        const QList<AtSpiEvent> heard = atSpi.heard();
        // With since at 12 and 15 events heard, the last three are searched. The std::min keeps
        // the start within the list. A negative detail accepts any, which suits property changes,
        // where set or cleared has no meaning.
        return std::any_of(heard.begin() + std::min(since, heard.size()), heard.end(), [&](const AtSpiEvent& e) {
            return e.path == node.path && e.kind == kind && (detail < 0 || e.detail == detail);
        });
    }

    // Waits until the node is described by the text, told with an event heard after the first `since`.
    bool hearsDescription(const AtSpiSession::Node& node, const QString& text, qsizetype since,
                          std::chrono::milliseconds timeout)
    {
        return waitFor([&] {
            return atSpi.description(node) == text
                && heardOf(node, QStringLiteral("PropertyChange:accessible-description"), since);
        }, timeout);
    }

    // Waits for the node with that role and name to be listed below the root.
    std::optional<AtSpiSession::Node> waitForNode(const AtSpiSession::Node& root, const char* role, const char* name,
                                                  std::chrono::milliseconds timeout)
    {
        std::optional<AtSpiSession::Node> node;
        waitFor([&] { return (node = atSpi.find(root, QString::fromUtf8(role), QString::fromUtf8(name))).has_value(); },
                timeout);
        return node;
    }

    // The number of events heard so far. Take it before the action, not after, or an event sent at
    // once would be counted as old.
    qsizetype mark() { return atSpi.heard().size(); }

    // The node the focus was last said to have come to.
    QString lastFocused()
    {
        // Searches from the newest event back. Losing the focus is reported under the same kind
        // with detail 0, so only detail 1 counts. The path is empty when no node has gained the
        // focus yet.
        const QList<AtSpiEvent> heard = atSpi.heard();
        const auto last = std::find_if(heard.rbegin(), heard.rend(), [](const AtSpiEvent& e) {
            return e.kind == QStringLiteral("StateChanged:focused") && e.detail == 1;
        });
        return last == heard.rend() ? QString() : last->path;
    }

    // Declared before the game, so it is destroyed after it: the bus outlives the process that
    // uses it.
    AtSpiSession atSpi;
    TestProcess game;
};

TEST_F(DesktopSession, AScreenReaderFindsThePetTheLivesAndTheGaugesAndSpendsALife)
{
    XSession x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    start(x.environment());
    const AtSpiSession::Node app = application();
    const QString tree = atSpi.outline(app).join(u'\n');
    EXPECT_TRUE(tree.startsWith(QStringLiteral("frame: Pilemo\n  panel: \n    push button: Питомец"))) << qPrintable(tree);
    const struct { const char* role; const char* name; } expected[] = {
        {"push button", "Питомец"},
        {"push button", "Запасная жизнь 1"},
        {"push button", "Запасная жизнь 2"},
        {"push button", "Запасная жизнь 3"},
        {"graphic", "Солнце"},
        {"push button", "Умереть"},
        {"push button", "Выход"},
        {"slider", "Бодрость"},
        {"slider", "Сытость"},
    };
    for (const auto& node : expected) {
        EXPECT_TRUE(atSpi.find(app, QString::fromUtf8(node.role), QString::fromUtf8(node.name)))
            << node.role << " " << node.name << " missing from\n" << qPrintable(tree);
    }
    const auto vigour = atSpi.find(app, QStringLiteral("slider"), QStringLiteral("Бодрость"));
    ASSERT_TRUE(vigour);
    EXPECT_GE(atSpi.value(*vigour), 90);
    EXPECT_LE(atSpi.value(*vigour), 100);
    const auto satiety = atSpi.find(app, QStringLiteral("slider"), QStringLiteral("Сытость"));
    ASSERT_TRUE(satiety);
    // Value and words are read apart, and the gauge may step between the two readings.
    EXPECT_TRUE(waitFor([&] {
        return atSpi.description(*satiety) == QStringLiteral("Сытость %1 из 100").arg(atSpi.value(*satiety));
    }, 3s)) << "the satiety gauge says " << qPrintable(atSpi.description(*satiety).value_or(QStringLiteral("nothing")));

    const unsigned long window = x.waitForWindow(game, QStringLiteral("^Pilemo$"), 30s);
    ASSERT_NE(window, 0u);
    const auto life = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Запасная жизнь 3"));
    ASSERT_TRUE(life);
    EXPECT_TRUE(atSpi.act(*life, QStringLiteral("Press")));
    EXPECT_TRUE(waitFor([&] { return !atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Запасная жизнь 3")); }, 3s))
        << "the spent life is still listed";
    EXPECT_TRUE(waitFor([&] { return x.screenshot(window).pixel(LifePlace + QPoint(16, 16)) == Teal; }, 3s))
        << "the spent life is still shown";

    EXPECT_EQ(exitThroughTheExitButton(app), 0);
}

// A desktop whose screen reader hears every change of the game's accessible tree, with
// the game started on it and hatched: the pet said to walk.
class HeardDesktop : public DesktopSession {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopSession::SetUp());
        ASSERT_TRUE(x.ready()) << "Xvfb did not start";
        ASSERT_TRUE(atSpi.listen({QStringLiteral("object:property-change:accessible-description"),
                                  QStringLiteral("object:property-change:accessible-name"),
                                  QStringLiteral("object:state-changed:showing"),
                                  QStringLiteral("object:state-changed:focused")}))
            << "the registry took no listener";
        ASSERT_NO_FATAL_FAILURE(start(x.environment()));
        app = application();
        pet = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Питомец"));
        ASSERT_TRUE(pet) << qPrintable(atSpi.outline(app).join(u'\n'));
        ASSERT_TRUE(hearsDescription(*pet, QStringLiteral("Гуляет"), 0, 20s)) << "the hatched pet is not said to walk";
    }

    // Presses the button of that name through its action; false when it has none or is missing.
    bool pressButton(const char* name)
    {
        const auto button = atSpi.find(app, QStringLiteral("push button"), QString::fromUtf8(name));
        EXPECT_TRUE(button) << name << " missing from\n" << qPrintable(atSpi.outline(app).join(u'\n'));
        return button && atSpi.act(*button, QStringLiteral("Press"));
    }

    XSession x;
    AtSpiSession::Node app;
    std::optional<AtSpiSession::Node> pet;
};

TEST_F(HeardDesktop, AScreenReaderHearsThePetFallAsleepUnderTheMoonAndWake)
{
    const auto sun = atSpi.find(app, QStringLiteral("graphic"), QStringLiteral("Солнце"));
    ASSERT_TRUE(sun) << qPrintable(atSpi.outline(app).join(u'\n'));
    qsizetype since = mark();
    ASSERT_TRUE(pressButton("Спать"));
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Спит"), since, 3s)) << "falling asleep is not said";
    EXPECT_TRUE(waitFor([&] { return heardOf(*sun, QStringLiteral("PropertyChange:accessible-name"), since); }, 3s))
        << "the sun's turning into the moon is not said";
    EXPECT_EQ(atSpi.name(*sun), QStringLiteral("Луна"));
    since = mark();
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Гуляет"), since, 10s)) << "waking is not said";
    EXPECT_EQ(exitThroughTheExitButton(app), 0);
}

// The menu's coming and going, its focus and the served drink, each told by an event.
TEST_F(HeardDesktop, AScreenReaderHearsTheFoodMenuTakeTheFocusAndServeTheDrink)
{
    qsizetype since = mark();
    ASSERT_TRUE(pressButton("Кормить"));
    const auto drink = waitForNode(app, "push button", "Напиток", 5s);
    ASSERT_TRUE(drink) << "the menu's drink never showed";
    EXPECT_TRUE(waitFor([&] { return heardOf(*drink, QStringLiteral("StateChanged:showing"), since, 1); }, 3s))
        << "the drink's coming on screen is not said";
    const auto pot = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Каша"));
    const auto heading = atSpi.find(app, QStringLiteral("label"), QStringLiteral("Меню"));
    ASSERT_TRUE(pot && heading) << qPrintable(atSpi.outline(app).join(u'\n'));
    EXPECT_TRUE(waitFor([&] { return heardOf(*pot, QStringLiteral("StateChanged:focused"), since, 1); }, 3s))
        << "the keyboard focus on the first food is not said";
    EXPECT_TRUE(lastFocused() == pot->path) << "the focus was last said to be on " << qPrintable(lastFocused());
    since = mark();
    ASSERT_TRUE(atSpi.act(*drink, QStringLiteral("Press")));
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Пьёт напиток"), since, 3s)) << "drinking is not said";
    EXPECT_TRUE(waitFor([&] { return heardOf(*drink, QStringLiteral("StateChanged:showing"), since, 0); }, 3s))
        << "the drink's leaving the screen with its menu is not said";
    EXPECT_EQ(atSpi.showing(*drink), std::optional(false)) << "a food of the hidden menu reports showing";
    EXPECT_EQ(atSpi.showing(*heading), std::optional(false)) << "the hidden menu's heading reports showing";
    const auto food = waitForNode(app, "graphic", "Еда", 5s);
    ASSERT_TRUE(food) << "the served drink never showed";
    EXPECT_TRUE(heardOf(*food, QStringLiteral("StateChanged:showing"), since, 1)) << "the served drink's coming is not said";
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Гуляет"), mark(), 15s)) << "the meal's end is not said";
    EXPECT_TRUE(waitFor([&] { return heardOf(*food, QStringLiteral("StateChanged:showing"), since, 0); }, 3s))
        << "the finished drink's leaving is not said";
    EXPECT_EQ(exitThroughTheExitButton(app), 0);
}

TEST_F(HeardDesktop, AScreenReaderHearsTheRobotComePlayAndParkOutOfSight)
{
    const qsizetype since = mark();
    ASSERT_TRUE(pressButton("Робот"));
    const auto robot = waitForNode(app, "graphic", "Робот", 5s);
    ASSERT_TRUE(robot) << "the robot never came on screen";
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Играет с роботом"), since, 15s)) << "playing with the robot is not said";
    EXPECT_TRUE(waitFor([&] { return heardOf(*robot, QStringLiteral("StateChanged:showing"), since, 0); }, 20s))
        << "the robot's going is not said";
    EXPECT_EQ(atSpi.showing(*robot), std::optional(false)) << "the robot parked beyond the window's edge reports showing";
    EXPECT_FALSE(atSpi.find(app, QStringLiteral("graphic"), QStringLiteral("Робот"))) << "the parked robot is listed";
    EXPECT_EQ(exitThroughTheExitButton(app), 0);
}

// Whether the focus ring stands around the picture at the place: black two pixels clear of its left edge.
bool ringed(const QImage& shot, QPoint picture)
{
    // For the pet at (256, 344) this reads (253, 360), which must be black, and (255, 360), which
    // must be teal. The second point tells a ring with a gap from a dark area that reaches up to
    // the picture.
    return shot.pixel(picture + QPoint(-3, 16)) == qRgb(0, 0, 0) && shot.pixel(picture + QPoint(-1, 16)) == Teal;
}

// From the keyboard alone, as a screen-reader user plays: the pet and the spare lives
// are reached after the gauges, said with their names, and pressed with Space and Return.
TEST_F(DesktopSession, AKeyboardPlayerHearsThePetAndTheLivesRevivesThePetAndSpendsALife)
{
    XSession x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    ASSERT_TRUE(atSpi.listen({QStringLiteral("object:property-change:accessible-description"),
                              QStringLiteral("object:state-changed:focused")}))
        << "the registry took no listener";
    start(x.environment());
    const AtSpiSession::Node app = application();
    const unsigned long window = x.waitForWindow(game, QStringLiteral("^Pilemo$"), 30s);
    ASSERT_NE(window, 0u);
    const auto pet = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Питомец"));
    const auto first = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Запасная жизнь 1"));
    const auto second = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Запасная жизнь 2"));
    ASSERT_TRUE(pet && first && second) << qPrintable(atSpi.outline(app).join(u'\n'));
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Гуляет"), 0, 20s)) << "the pet did not hatch";

    // The focus starts on the die button.
    qsizetype since = mark();
    x.key(window, QStringLiteral("space"));
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Умер"), since, 3s)) << "Space on the die button did not kill the pet";
    EXPECT_FALSE(ringed(x.screenshot(window), PetPlace)) << "the pet is ringed before the keyboard reached it";
    // Past the seven other buttons and the two gauges.
    for (int i = 0; i < 10; ++i)
        x.key(window, QStringLiteral("Tab"));
    EXPECT_TRUE(waitFor([&] { return lastFocused() == pet->path; }, 3s)) << "the focus was last said to be on " << qPrintable(lastFocused());
    EXPECT_EQ(atSpi.role(*pet), QStringLiteral("push button"));
    EXPECT_EQ(atSpi.description(*pet), std::optional(QStringLiteral("Умер")));
    QImage shot;
    EXPECT_TRUE(waitFor([&] { return ringed(shot = x.screenshot(window), PetPlace); }, 3s)) << "no ring around the focused pet";

    since = mark();
    x.key(window, QStringLiteral("Return"));
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Гуляет"), since, 3s)) << "Return did not get the dead pet up";

    x.key(window, QStringLiteral("Tab"));
    EXPECT_TRUE(waitFor([&] { return lastFocused() == first->path; }, 3s)) << "the focus was last said to be on " << qPrintable(lastFocused());
    since = mark();
    x.key(window, QStringLiteral("space"));
    EXPECT_TRUE(hearsDescription(*pet, QStringLiteral("Вылупляется из яйца"), since, 3s)) << "Space did not spend the life";
    EXPECT_TRUE(waitFor([&] { return !atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Запасная жизнь 1")); }, 3s))
        << "the spent life is still listed";
    EXPECT_TRUE(waitFor([&] { return lastFocused() == second->path; }, 3s)) << "the focus did not pass to the next life";

    x.key(window, QStringLiteral("ctrl+q"));
    EXPECT_EQ(game.endsWithin(5s), 0);
}

TEST_F(DesktopSession, OnAnEnglishDesktopTheScreenReaderHearsTheGameInEnglish)
{
    XSession x;
    ASSERT_TRUE(x.ready()) << "Xvfb did not start";
    QProcessEnvironment env = x.environment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    start(env);
    const AtSpiSession::Node app = application();
    const QString tree = atSpi.outline(app).join(u'\n');
    const struct { const char* role; const char* name; } expected[] = {
        {"push button", "Pet"}, {"push button", "Spare life 1"}, {"graphic", "Sun"}, {"push button", "Die"},
        {"push button", "Feed"}, {"slider", "Vigour"}, {"slider", "Satiety"},
    };
    for (const auto& node : expected) {
        EXPECT_TRUE(atSpi.find(app, QString::fromUtf8(node.role), QString::fromUtf8(node.name)))
            << node.role << " " << node.name << " missing from\n" << qPrintable(tree);
    }
    EXPECT_FALSE(tree.contains(QStringLiteral("Выход"))) << qPrintable(tree);
    const auto exit = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Exit"));
    ASSERT_TRUE(exit) << qPrintable(tree);
    ASSERT_TRUE(atSpi.act(*exit, QStringLiteral("Press")));
    EXPECT_EQ(game.endsWithin(5s), 0);
}

TEST_F(DesktopSession, OnWaylandTheGameShowsTheEggOnTealAndEndsWithStatusZero)
{
    WestonSession weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    QImage shot;
    const std::optional<QPoint> client = startOnWayland(weston, shot);
    ASSERT_TRUE(client);
    const AtSpiSession::Node app = application();
    // Four points of bare background spread over the client area, measured from its corner in the
    // screenshot the egg or crack was found in.
    for (const QPoint teal : {QPoint(4, 4), QPoint(300, 30), QPoint(200, 300), QPoint(540, 380)})
        EXPECT_EQ(shot.pixel(*client + teal), Teal) << teal.x() << "," << teal.y();
    // The area is 547 pixels wide, so its columns run from 0 to 546. The points at -2 and 548 lie
    // just outside it, and teal there would mean that the area is wider than it should be.
    EXPECT_NE(shot.pixel(*client + QPoint(-2, 100)), Teal) << "the teal client area runs past the window's left edge";
    EXPECT_NE(shot.pixel(*client + QPoint(548, 100)), Teal) << "the teal client area runs past the window's right edge";

    // Qt's own title bar, above the client area, unless the run turns it off (as the
    // sanitizer preset does): its minimise bar and the middle of its close cross, drawn
    // in the buttons' colour on the bar's.
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        // A negative y lies above the client area, in the title bar. This point gives the bar's
        // plain colour, with which the two button points are compared.
        const QRgb bar = shot.pixel(*client + QPoint(462, -15));
        EXPECT_NE(bar, Teal);
        EXPECT_NE(shot.pixel(*client + QPoint(487, -12)), bar) << "no minimise button";
        EXPECT_NE(shot.pixel(*client + QPoint(533, -15)), bar) << "no close button";
    }

    // The window names its desktop entry and cannot be resized.
    const QString requests = weston.protocol();
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_app_id(\"io.github.pilemo.pilemo\")"))) << qPrintable(requests);
    // Equal minimum and maximum sizes are how a Wayland window says that it cannot be resized.
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_min_size(547, 455)")));
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_max_size(547, 455)")));

    EXPECT_EQ(exitThroughTheExitButton(app), 0);
    // Qt's X11 platform is called xcb, so a mention of it in the error output would betray a
    // fallback. It is read after the exit, when the output is complete.
    EXPECT_FALSE(QString::fromUtf8(game.readAllStandardError()).contains(QStringLiteral("xcb"))) << "the game fell back to X11";
}

// The menu's pot as the menu shows it: the 32x32 picture doubled, pixel for pixel.
QImage menuPot()
{
    // The fast transformation turns each pixel into a block of two by two with its colour
    // unchanged. Smoothing would blend neighbours, and find(), which compares exactly, would miss
    // the pot.
    return art(ArtDir + QStringLiteral("stored/menu_pot.xpm")).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The menu is a popup of the main window on Wayland. Qt makes a popup that takes the
// keyboard only from an input event, and weston headless has no input devices: opened
// over AT-SPI, the menu is then a toplevel whose parent is the main window's, placed by
// weston. Qt leaves popups out of the application's accessible tree, so a screen reader
// reaches the foods through the focus it is told of.
TEST_F(DesktopSession, OnWaylandTheFoodMenuOpensTiedToTheMainWindowAndTakesAChoiceFromItsFocus)
{
    WestonSession weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    ASSERT_TRUE(atSpi.listen({QStringLiteral("object:state-changed:focused")})) << "the registry took no listener";
    QImage shot;
    ASSERT_TRUE(startOnWayland(weston, shot));
    const AtSpiSession::Node app = application();

    const auto feed = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Кормить"));
    ASSERT_TRUE(feed);
    const qsizetype since = mark();
    ASSERT_TRUE(atSpi.act(*feed, QStringLiteral("Press")));
    const QImage pot = menuPot();
    EXPECT_TRUE(waitFor([&] { return find(shot = weston.screenshot(), pot).has_value(); }, 15s))
        << "the food menu's pot is not on the screen";
    const QString requests = weston.protocol();
    const QRegularExpression surfaces(QStringLiteral("get_xdg_surface\\(new id xdg_surface@(\\d+)"));
    const QRegularExpression toplevels(QStringLiteral("get_toplevel\\(new id xdg_toplevel@(\\d+)"));
    const QRegularExpressionMatch mainSurface = surfaces.match(requests), mainToplevel = toplevels.match(requests);
    ASSERT_TRUE(mainSurface.hasMatch() && mainToplevel.hasMatch()) << qPrintable(requests);
    const QRegularExpression tied(QStringLiteral("get_popup\\(new id xdg_popup@\\d+, xdg_surface@%1,|set_parent\\(xdg_toplevel@%2\\)")
                                      .arg(mainSurface.captured(1), mainToplevel.captured(1)));
    EXPECT_TRUE(requests.contains(tied)) << "the menu does not name the main window as its parent: " << qPrintable(requests);

    std::optional<AtSpiSession::Node> porridge;
    EXPECT_TRUE(waitFor([&] {
        const QList<AtSpiEvent> heard = atSpi.heard();
        for (auto e = heard.begin() + std::min(since, heard.size()); e != heard.end(); ++e) {
            const AtSpiSession::Node node{app.service, e->path};
            if (e->kind == QStringLiteral("StateChanged:focused") && e->detail == 1 && atSpi.name(node) == QStringLiteral("Каша"))
                porridge = node;
        }
        return porridge.has_value();
    }, 15s)) << "the focus on the porridge is not said";
    ASSERT_TRUE(porridge);
    EXPECT_EQ(atSpi.role(*porridge), QStringLiteral("push button"));
    ASSERT_TRUE(atSpi.act(*porridge, QStringLiteral("Press")));
    // The pet eats for eight seconds from the next second on, as it says over AT-SPI (the
    // meal on the screen is the X11 tests' to see); a busy software compositor may take
    // longer than the meal to show the menu gone.
    const auto pet = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Питомец"));
    ASSERT_TRUE(pet);
    EXPECT_TRUE(waitFor([&] { return atSpi.description(*pet) == QStringLiteral("Ест кашу"); }, 8s))
        << "the pet says " << qPrintable(atSpi.description(*pet).value_or(QStringLiteral("nothing")));
    EXPECT_TRUE(waitFor([&] {
        shot = weston.screenshot();
        return !shot.isNull() && !find(shot, pot);
    }, 15s)) << "the menu did not close on the choice";

    EXPECT_EQ(exitThroughTheExitButton(app), 0);
}

} // namespace
