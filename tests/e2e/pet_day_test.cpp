/*
 * Drives the built game from outside, through clicks and keys sent to its X windows, and judges it
 * by screenshots and by what X tools report. The pet tests click a button, then poll frames of the
 * main window until expected pictures appear, comparing the times they were first seen with the
 * required pace. The menu tests open the food window and check its place, size, focus, hints and
 * icons. The last group runs the game under openbox and compares whole frames, title bars
 * included. Nearly every step polls with a time limit, because the game, the X server and the
 * window manager act asynchronously. Fatal assertions guard the values that later steps rely on.
 */
#include "running_game.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <optional>
#include <set>

using namespace std::chrono_literals;

namespace {

const QString MenuTitle = QStringLiteral("^Food$");
const QPoint PotMiddle(40, 96);  // the menu's Image1, 64x64 at (8, 64)

// Pictures are numbered from 1 but the list from 0: "ss%1.bmp" with a count of 2 gives ss1 at
// index 0 and ss2 at index 1.
QList<QImage> builtSeries(const QString& pattern, int count)
{
    QList<QImage> pictures;
    for (int i = 1; i <= count; ++i)
        pictures << built(pattern.arg(i));
    return pictures;
}

using PetDay = HatchedGame;

// Timing is checked as spans, not instants: a screenshot only shows that a picture appeared
// somewhere between two moments, so the checks ask whether a distance is possible within both
// spans.
TEST_F(PetDay, SleepShowsTheMoonAndTheSleepingPetASecondApartAndWalkingBringsBackTheSun)
{
    const QImage moon = builtIcon(QStringLiteral("moon02.ico"));
    const QImage sun = builtIcon(QStringLiteral("sun.ico"));
    const Span pressed = click(window, B_Sleep);
    // Declared outside the lambda so that the last frame polled is still there for the failure
    // message, which is built only when the expectation fails.
    Frame frame;
    EXPECT_TRUE(game.waitWhileRunning([&] { frame = grab(window); return showsAt(frame.shot, moon, SunPlace); }, 3s))
        << "no moon on Im_sun after \"Спать\": " << qPrintable(keep(frame.shot, "no-moon"));

    // The watch is given the start of the click's span, so the pictures are timed against the same
    // click that the checks below use.
    const Sequence sleep = watchSequence(window, pressed.from, builtSeries(QStringLiteral("ss%1.bmp"), 2), 6s);
    // Fatal, because the checks below index shown[0] and shown[1].
    ASSERT_EQ(sleep.shown.size(), 2) << "the sleeping pictures did not follow each other: "
                                     << qPrintable(keep(sleep.lastShot, "sleep"));
    EXPECT_TRUE(canBeApart(pressed, sleep.shown[0], 1000))
        << "clicked within " << pressed << ", ss1 first shown within " << sleep.shown[0];
    EXPECT_TRUE(canBeApart(sleep.shown[0], sleep.shown[1], 1000))
        << "ss1 first shown within " << sleep.shown[0] << ", ss2 within " << sleep.shown[1];
    // Measured over both steps as well: two gaps that are each a little off can pass singly within
    // their slack, yet add up to a visible error here.
    EXPECT_TRUE(canBeApart(pressed, sleep.shown[1], 2000))
        << "clicked within " << pressed << ", ss2 first shown within " << sleep.shown[1];

    click(window, B_Go);
    EXPECT_TRUE(game.waitWhileRunning([&] { frame = grab(window); return showsAt(frame.shot, sun, SunPlace); }, 3s))
        << "no sun on Im_sun after \"Ходить\": " << qPrintable(keep(frame.shot, "no-sun"));
    EXPECT_TRUE(waitForWalkingPet(window, 5s)) << "the pet did not walk after \"Ходить\": "
                                              << qPrintable(keep(x.screenshot(window), "no-walk"));
}

TEST_F(PetDay, ThePotIsServedBesideThePetWhoEatsIt)
{
    click(window, B_food);
    const unsigned long menu = x.waitForWindow(game, MenuTitle, 5s);
    ASSERT_NE(menu, 0u) << "no window titled \"Food\" after \"Кормить\"";
    // The click goes to the menu window, so the point is in the menu's own coordinates, not the
    // main window's.
    click(menu, PotMiddle);
    EXPECT_TRUE(game.waitWhileRunning([&] { return x.noWindow(MenuTitle); }, 3s)) << "the menu stayed open";

    const QList<QImage> pot = builtSeries(QStringLiteral("fk_%1.bmp"), 4);
    const QList<QImage> eating = builtSeries(QStringLiteral("e%1.bmp"), 2);
    // Collects the indices of the eating pictures seen. A set ignores repeats, so a size of 2
    // means that both e1 and e2 appeared, in whatever order.
    std::set<int> poses;
    // Index of the pot picture that was seen first beside the pet. Once set it is not overwritten,
    // so later, emptier stages cannot replace it.
    std::optional<int> firstServed;
    Frame frame;
    EXPECT_TRUE(game.waitWhileRunning([&] {
        frame = grab(window);
        // The food is looked for only in frames that show an eating pet, since its place is
        // reckoned from the pet's left edge.
        const auto pet = findAnyOnRow(frame.shot, eating);
        if (!pet)
            return false;
        poses.insert(pet->index);
        // The food's right edge lies on the pet's left edge.
        for (qsizetype stage = 0; !firstServed && stage < pot.size(); ++stage) {
            // With the pet found at x = 200, the food must start at 168.
            if (showsAt(frame.shot, pot[stage], QPoint(pet->left - 32, PetRow)))
                firstServed = int(stage);
        }
        // Polling ends only when food was seen and both poses have turned up, which may take
        // several frames.
        return firstServed && poses.size() == 2;
    }, 8s)) << "food served beside the pet: " << firstServed.has_value() << ", eating poses seen: " << poses.size()
            << "; " << qPrintable(keep(frame.shot, "eating"));
    // Index 0 is fk_1. The -1 stands for no food seen at all, so that case fails here too instead
    // of reading an empty optional.
    EXPECT_EQ(firstServed.value_or(-1), 0) << "the first food beside the pet was not the full pot fk_1";
}

TEST_F(PetDay, MedicinePlaysItsFivePicturesSevenHundredMillisecondsApart)
{
    const Span pressed = click(window, B_med);
    const Sequence treatment = watchSequence(window, pressed.from, builtSeries(QStringLiteral("m%1.bmp"), 5), 8s);
    // Fatal, because the loop and last() below rely on all five entries.
    ASSERT_EQ(treatment.shown.size(), 5) << "the medicine pictures did not follow each other: "
                                         << qPrintable(keep(treatment.lastShot, "medicine"));
    EXPECT_TRUE(canBeApart(pressed, treatment.shown[0], 700))
        << "clicked within " << pressed << ", m1 first shown within " << treatment.shown[0];
    // Starts at 1 because each picture is compared with the one before it. Indices are one behind
    // the picture numbers, so i = 1 compares m1 with m2, and the message names them so.
    for (qsizetype i = 1; i < treatment.shown.size(); ++i) {
        EXPECT_TRUE(canBeApart(treatment.shown[i - 1], treatment.shown[i], 700))
            << "m" << i << " first shown within " << treatment.shown[i - 1] << ", m" << i + 1 << " within "
            << treatment.shown[i];
    }
    // Over the whole treatment a wrong pace shows even through the screenshots' slack.
    EXPECT_TRUE(canBeApart(pressed, treatment.shown.last(), 5 * 700))
        << "clicked within " << pressed << ", m5 first shown within " << treatment.shown.last();
}

// Whether the keyboard focus is in the window: xdotool names the window that holds it.
bool holdsTheFocus(const XSession& x, unsigned long window)
{
    // The window number is compared as decimal text, the form xdotool prints. A query that failed
    // gives an empty optional, which equals no string, so it counts as not having the focus.
    return x.query(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}) == QString::number(window);
}

// Whether the focus frame rings the menu food whose picture stands at the place: black
// two pixels clear of its left edge, the menu's colour in between.
bool framed(const QImage& shot, QPoint food)
{
    // Samples halfway down the 64-pixel picture. For the pot at (8, 64) the edge point is (8, 96),
    // so (5, 96) must be black and (7, 96) the menu's colour.
    const QPoint edge(food.x(), food.y() + 32);
    return shot.pixel(edge - QPoint(3, 0)) == qRgb(0, 0, 0) && shot.pixel(edge - QPoint(1, 0)) == qRgb(0, 192, 192);
}

// Keys sent this way go to whichever window holds the focus, so each change of window is followed
// by a wait for the focus before the next key. Without those waits a key could land in the wrong
// window.
TEST_F(PetDay, AKeyboardOnlyPlayerFeedsThePetAndQuits)
{
    // Given the focus once, as a desktop gives it to a new window; from here on only keys.
    x.run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    ASSERT_TRUE(game.waitWhileRunning([&] { return holdsTheFocus(x, window); }, 3s));
    // Hands all the keys to a single xdotool call, which sends them in the order listed.
    const auto press = [this](const QStringList& keys) { x.run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys); };
    // From the die button, five steps along the buttons to "Кормить".
    press({"Tab", "Tab", "Tab", "Tab", "Tab", "space"});
    unsigned long menu = x.waitForWindow(game, MenuTitle, 5s);
    ASSERT_NE(menu, 0u) << "Space on \"Кормить\" opened no menu";
    EXPECT_TRUE(game.waitWhileRunning([&] { return holdsTheFocus(x, menu); }, 3s)) << "the menu opened without the keyboard";
    press({"Escape"});
    EXPECT_TRUE(game.waitWhileRunning([&] { return x.noWindow(MenuTitle); }, 3s)) << "Escape left the menu open";
    // Must hold before the next Space, which is meant for the main window.
    EXPECT_TRUE(game.waitWhileRunning([&] { return holdsTheFocus(x, window); }, 3s)) << "the keyboard did not come back";

    // No Tab this time: Space alone opens the menu again only if the focus came back to the same
    // button.
    press({"space"});
    menu = x.waitForWindow(game, MenuTitle, 5s);
    ASSERT_NE(menu, 0u) << "the menu did not open again";
    ASSERT_TRUE(game.waitWhileRunning([&] { return holdsTheFocus(x, menu); }, 3s));
    const QPoint pot(8, 64);
    const QPoint iceCream(88, 64);
    QImage shot;
    // Both foods are checked, so that a frame drawn around each of them at once does not pass. It
    // is polled because the window can exist before it has been painted.
    EXPECT_TRUE(game.waitWhileRunning([&] { shot = x.screenshot(menu); return framed(shot, pot) && !framed(shot, iceCream); }, 3s))
        << "the pot is not framed on opening: " << qPrintable(keep(shot, "menu-opened"));
    press({"Right"});
    EXPECT_TRUE(game.waitWhileRunning([&] { shot = x.screenshot(menu); return framed(shot, iceCream) && !framed(shot, pot); }, 3s))
        << "the frame did not move to the ice cream: " << qPrintable(keep(shot, "menu-right"));
    press({"Return"});
    EXPECT_TRUE(game.waitWhileRunning([&] { return x.noWindow(MenuTitle); }, 3s)) << "the menu stayed open";
    // Its appearance on the pet's row shows that Return chose the framed food, not the pot that
    // was framed on opening.
    const QImage served = built(QStringLiteral("fc_1.bmp"));
    Frame frame;
    EXPECT_TRUE(game.waitWhileRunning([&] { frame = grab(window); return findOnRow(frame.shot, served).has_value(); }, 5s))
        << "no ice cream served: " << qPrintable(keep(frame.shot, "no-ice-cream"));

    // Ctrl+Q is sent to the focused window, so the main window must have the keyboard again first.
    EXPECT_TRUE(game.waitWhileRunning([&] { return holdsTheFocus(x, window); }, 3s)) << "the keyboard did not come back";
    press({"ctrl+q"});
    EXPECT_EQ(exitStatus(5s), 0) << "Ctrl+Q did not end the game";
}

// One case of the placement test: where the main window is moved to and where the menu must then
// stand, both in screen coordinates. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct MenuPlace {
    const char* name;
    QPoint mainWindow;
    QPoint menu;
};

// Built on RunningGame, so unlike the PetDay tests its body starts the game itself and keeps the
// window number.
class FoodMenuPlacement : public RunningGame, public ::testing::WithParamInterface<MenuPlace> {};

TEST_P(FoodMenuPlacement, OpensTitledFoodBesideTheMainWindow)
{
    const unsigned long window = startBuiltGame();
    ASSERT_NE(window, 0u);
    x.moveWindow(window, GetParam().mainWindow);
    // The move takes effect asynchronously. The food button is clicked only once the new position
    // is reported, because the menu's expected place follows from it.
    ASSERT_TRUE(game.waitWhileRunning([&] { return x.windowPosition(window) == GetParam().mainWindow; }, 3s));

    click(window, B_food);
    const unsigned long menu = x.waitForWindow(game, MenuTitle, 5s);
    ASSERT_NE(menu, 0u) << "no window titled \"Food\" after \"Кормить\"";
    // The expected places in the cases below are worked out from this width of 251.
    EXPECT_EQ(x.windowSize(menu), QSize(251, 170));
    // Stays empty while no position can be read; the failure message then says so instead of
    // printing coordinates.
    std::optional<QPoint> at;
    EXPECT_TRUE(game.waitWhileRunning([&] { at = x.windowPosition(menu); return at == GetParam().menu; }, 3s))
        << "the menu stands at " << (at ? QStringLiteral("%1, %2").arg(at->x()).arg(at->y()) : QStringLiteral("no known place")).toStdString();
}

// What the window asks a window manager to offer, from its _MOTIF_WM_HINTS: the
// functions and the title-bar decorations, or nothing when xprop gave no such hints.
struct MotifHints {
    quint32 functions = 0;
    quint32 decorations = 0;
};

std::optional<MotifHints> motifHints(const XSession& x, unsigned long window)
{
    // The wanted answer has the form "name = 0x3, 0x2c, ...". Without the property there is no " =
    // ", so the text after it is empty and splits into a single empty field, which fails the count
    // of five below.
    const QString answer = x.run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_MOTIF_WM_HINTS")});
    const QStringList fields = answer.section(QStringLiteral(" = "), 1).split(QStringLiteral(", "));
    bool ok[3] = {};
    // value() gives an empty string for a field that is not there, so parsing before the count is
    // checked is harmless: the matching ok flag just stays false.
    const quint32 flags = fields.value(0).toUInt(&ok[0], 16);
    const MotifHints hints{fields.value(1).toUInt(&ok[1], 16), fields.value(2).toUInt(&ok[2], 16)};
    // Both the functions and the decorations are given (flag bits 1 and 2).
    if (fields.size() != 5 || !ok[0] || !ok[1] || !ok[2] || (flags & 3) != 3)
        return std::nullopt;
    return hints;
}

// The bits of the functions and decorations fields: "all" turns the meaning of the
// others round, so it must be off for the listed ones to be all there is.
constexpr quint32 All = 0x1;
// Functions and decorations number their bits separately: 0x20 means close among the functions but
// minimise among the decorations, so a constant must be used only with its own field.
constexpr quint32 MinimiseFunction = 0x8, MaximiseFunction = 0x10, CloseFunction = 0x20;
constexpr quint32 MinimiseButton = 0x20, MaximiseButton = 0x40;

TEST_F(RunningGame, NeitherWindowOffersMaximiseOnlyMinimiseAndClose)
{
    const unsigned long window = startBuiltGame();
    ASSERT_NE(window, 0u);
    click(window, B_food);
    const unsigned long menu = x.waitForWindow(game, MenuTitle, 5s);
    ASSERT_NE(menu, 0u) << "no window titled \"Food\" after \"Кормить\"";
    // Both windows must pass, so the menu has to be open before the loop starts.
    for (const unsigned long shown : {window, menu}) {
        const auto hints = motifHints(x, shown);
        ASSERT_TRUE(hints) << "no _MOTIF_WM_HINTS on window " << shown;
        // Functions of 0x2c would pass: 0x2c & 0x11 is 0, so neither "all" nor maximise is set,
        // and 0x2c & 0x28 is 0x28, so minimise and close both are.
        EXPECT_EQ(hints->functions & (All | MaximiseFunction), 0u) << std::hex << hints->functions;
        EXPECT_EQ(hints->functions & (MinimiseFunction | CloseFunction), MinimiseFunction | CloseFunction) << std::hex << hints->functions;
        EXPECT_EQ(hints->decorations & (All | MaximiseButton), 0u) << std::hex << hints->decorations;
        EXPECT_EQ(hints->decorations & MinimiseButton, MinimiseButton) << std::hex << hints->decorations;
    }
}

// The sizes of the icons the window offers in its _NET_WM_ICON, as xprop lists them.
std::optional<QList<QSize>> iconSizes(const XSession& x, unsigned long window)
{
    // xprop reads no more of a property than its -len, which the 256-pixel icon passes by default.
    const auto answer = x.query(QStringLiteral("xprop"), {QStringLiteral("-len"), QStringLiteral("1000000"), QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_ICON")});
    // Nothing means that the query failed. A window that was read but lists no icons gives an
    // empty list instead.
    if (!answer)
        return std::nullopt;
    QList<QSize> sizes;
    // Matches headings such as "Icon (16 x 16)" and captures width and height. Being static, it is
    // built once for all calls.
    static const QRegularExpression icon(QStringLiteral("Icon \\((\\d+) x (\\d+)\\)"));
    for (auto match = icon.globalMatch(*answer); match.hasNext();) {
        const QRegularExpressionMatch size = match.next();
        sizes << QSize(size.captured(1).toInt(), size.captured(2).toInt());
    }
    return sizes;
}

TEST_F(RunningGame, TheFoodWindowIsTransientForTheMainWindowAndBothOfferTheGamesIconAtEverySize)
{
    const unsigned long window = startBuiltGame();
    ASSERT_NE(window, 0u);
    click(window, B_food);
    const unsigned long menu = x.waitForWindow(game, MenuTitle, 5s);
    ASSERT_NE(menu, 0u) << "no window titled \"Food\" after \"Кормить\"";
    // WM_TRANSIENT_FOR on the menu names the window it belongs to, which must be the main one.
    const auto transient = x.query(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(menu), QStringLiteral("WM_TRANSIENT_FOR")});
    ASSERT_TRUE(transient);
    bool read = false;
    // The id is printed in hexadecimal, hence base 16. This call also sets read, so the check of
    // read has to come after it.
    EXPECT_EQ(transient->section(QStringLiteral("window id # "), 1).toULong(&read, 16), window) << qPrintable(*transient);
    EXPECT_TRUE(read) << qPrintable(*transient);
    const QList<QSize> sizes = {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    for (const unsigned long shown : {window, menu}) {
        const auto offered = iconSizes(x, shown);
        ASSERT_TRUE(offered) << "xprop could not read window " << shown;
        // Compared as sets, so order and repeats do not matter, but a missing size fails and so
        // does an extra one.
        EXPECT_EQ(QSet<QSize>(offered->begin(), offered->end()), QSet<QSize>(sizes.begin(), sizes.end())) << "window " << shown;
    }
}

// In the first case 20 + 547 = 567, just right of the main window. In the second the menu goes
// left, to 600 - 251 = 349. In the third 235 + 547 + 251 = 1033 passes 1024 and 235 - 251 is
// negative, so the menu ends at the screen's right edge: 1024 - 251 = 773. A change of either
// window's width changes all of these numbers.
INSTANTIATE_TEST_SUITE_P(
    MainWindowPlaces, FoodMenuPlacement,
    ::testing::Values(MenuPlace{"LeftEdgeOnTheMainWindowsRightEdge", {20, 30}, {567, 30}},
                      // 600 + 547 + 251 lies past the 1024-pixel screen, 600 - 251 does not.
                      MenuPlace{"OnTheLeftWhereTheRightHasNoRoom", {600, 100}, {349, 100}},
                      // Neither side has room: over the main window, at the screen's right
                      // edge, its top on the top of the main window's client area.
                      MenuPlace{"OverTheClientAreaWhereNoSideHasRoom", {235, 100}, {773, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

// A window's frame, as the window manager drew it around the window: its client area
// from xwininfo grown by the _NET_FRAME_EXTENTS the manager set, or nothing when either
// query failed.
std::optional<QRect> frameOf(const XSession& x, unsigned long window)
{
    const auto info = x.query(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    const auto extents = x.query(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!info || !extents)
        return std::nullopt;
    int client[4] = {};
    const char* fields[4] = {"Absolute upper-left X:", "Absolute upper-left Y:", "Width:", "Height:"};
    for (int i = 0; i < 4; ++i) {
        // The match is case-sensitive, so "Width:" does not pick up the "Border width:" line. The
        // optional minus allows for a window that lies partly off the screen's left or top.
        const QRegularExpression field(QString::fromLatin1(fields[i]) + QStringLiteral("\\s*(-?\\d+)"));
        const QRegularExpressionMatch match = field.match(*info);
        if (!match.hasMatch())
            return std::nullopt;
        client[i] = match.captured(1).toInt();
    }
    const QStringList sides = extents->section(QStringLiteral(" = "), 1).split(QStringLiteral(", "));
    // Until the manager has set the property there are not four values, so callers get nothing and
    // can keep polling.
    if (sides.size() != 4)
        return std::nullopt;
    const QRect area(client[0], client[1], client[2], client[3]);
    // The property lists left, right, top, bottom, while adjusted() takes left, top, right,
    // bottom, hence the crossed indices. A 547x455 client at (100, 100) with extents 1, 1, 20, 1
    // gives a frame at (99, 80) of 549x476.
    return area.adjusted(-sides[0].toInt(), -sides[2].toInt(), sides[1].toInt(), sides[3].toInt());
}

// The game on a screen of the given size, framed by openbox, which places the main
// window in the middle of the screen.
class FramedGame : public RunningGame {
protected:
    explicit FramedGame(QSize screen) : RunningGame(screen) {}

    void SetUp() override
    {
        RunningGame::SetUp();
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = x.environment();
        // Points openbox at an empty temporary home, so that the user's own settings cannot change
        // the frames. The XDG variables are set too, because they would take precedence over HOME
        // if the environment already had them.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        // Must come before start(), since a process takes its environment when it is started.
        windowManager.setProcessEnvironment(env);
        windowManager.start(QStringLiteral("openbox"), {});
        // A window manager announces itself through this property on the root window. Waiting for
        // it ensures that the game's window is opened under a running manager. A failed query
        // counts as not ready yet.
        ASSERT_TRUE(windowManager.waitWhileRunning([this] {
            return x.query(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .value_or(QString()).contains(QStringLiteral("window id"));
        }, 30s)) << "openbox did not start: " << windowManager.fate();
    }

    // The frames of the main window and the menu it opens, once both are framed.
    void openTheMenu(std::optional<QRect>& main, std::optional<QRect>& menu)
    {
        // The fatal assertions here end only this helper, not the test that called it, so callers
        // must check that both rectangles were filled.
        const unsigned long window = startBuiltGame();
        ASSERT_NE(window, 0u);
        // A frame the same size as the bare 547x455 client means that its extents are still zero,
        // so polling goes on until the manager has added borders.
        ASSERT_TRUE(game.waitWhileRunning([&] { return (main = frameOf(x, window)) && main->size() != QSize(547, 455); }, 10s))
            << "the main window was not framed";
        click(window, B_food);
        const unsigned long shown = x.waitForWindow(game, MenuTitle, 5s);
        ASSERT_NE(shown, 0u) << "no window titled \"Food\" after \"Кормить\"";
        ASSERT_TRUE(game.waitWhileRunning([&] { return (menu = frameOf(x, shown)) && menu->size() != QSize(251, 170); }, 10s))
            << "the menu was not framed";
    }

    // Declared before windowManager: members are destroyed in reverse order, so the directory is
    // removed only after the process object is gone.
    QTemporaryDir home;
    TestProcess windowManager;
};

class SmallFramedScreen : public FramedGame {
protected:
    SmallFramedScreen() : FramedGame(QSize(1024, 768)) {}
};

class LargeFramedScreen : public FramedGame {
protected:
    LargeFramedScreen() : FramedGame(QSize(1920, 1080)) {}
};

TEST_F(SmallFramedScreen, WhereNoSideHasRoomTheMenuCoversNoneOfTheMainWindowsTitleBar)
{
    std::optional<QRect> main, menu;
    openTheMenu(main, menu);
    ASSERT_TRUE(main && menu);
    // main->left() is the number of free columns on the left. If the menu fitted there, the test
    // would prove nothing about the crowded case.
    ASSERT_LT(main->left(), menu->width()) << "the left has room: not the case this test is for";
    // right() is the last column inside the frame, so the sum is the last column the menu would
    // cover. A frame ending at 785 with a menu 253 wide would reach 1038, past the screen's last
    // column, 1023.
    ASSERT_GT(main->right() + menu->width(), 1023) << "the right has room: not the case this test is for";
    // Half of the extra width is one side border, and the bottom border is taken to be as thick. A
    // 549x476 frame gives 476 - 455 - 1 = 20.
    const auto titleBarHeight = main->height() - 455 - (main->width() - 547) / 2;
    ASSERT_GT(titleBarHeight, 0) << "the main window has no title bar";
    const QRect titleBar(main->left(), main->top(), main->width(), titleBarHeight);
    EXPECT_FALSE(menu->intersects(titleBar)) << "the menu's frame at " << menu->x() << ", " << menu->y()
                                            << " covers the title bar at " << titleBar.x() << ", " << titleBar.y();
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(*menu)) << "the menu leaves the screen";
}

TEST_F(LargeFramedScreen, TheMenuOpensBesideTheMainWindowOverlappingNoneOfIt)
{
    std::optional<QRect> main, menu;
    openTheMenu(main, menu);
    ASSERT_TRUE(main && menu);
    EXPECT_FALSE(menu->intersects(*main)) << "the menu's frame at " << menu->x() << ", " << menu->y() << " overlaps the main window's at "
                                          << main->x() << ", " << main->y();
    // right() is the last column that belongs to the main frame, so + 1 is the first free one: the
    // frames must touch without a gap.
    EXPECT_EQ(menu->left(), main->right() + 1) << "not on the right, which has room";
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(*menu)) << "the menu leaves the screen";
}

} // namespace
