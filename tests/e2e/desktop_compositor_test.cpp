#include "compositor_session.h"
#include "game_screen.h"
#include "kwin_session.h"
#include "mutter_session.h"
#include "sway_session.h"
#include "tool_run.h"
#include "x_session.h"

#include <QMargins>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

enum class Desktop { MutterWayland, MutterX11, KWinWayland, KWinX11, Sway };

const char* name(Desktop desktop)
{
    switch (desktop) {
    case Desktop::MutterWayland: return "MutterWayland";
    case Desktop::MutterX11: return "MutterX11";
    case Desktop::KWinWayland: return "KWinWayland";
    case Desktop::KWinX11: return "KWinX11";
    case Desktop::Sway: return "Sway";
    }
    return "?";
}

std::string nameOf(const ::testing::TestParamInfo<Desktop>& info)
{
    return name(info.param);
}

// Names the desktop in a case's listing, rather than its bytes.
[[maybe_unused]] void PrintTo(Desktop desktop, std::ostream* out)
{
    *out << name(desktop);
}

constexpr QSize FoodMenuSize(251, 170);
constexpr QPoint PotPlace(8, 64);  // the food menu's Image1 at 120, 960 twips

// The menu's pot as the menu shows it: the 32x32 picture doubled, pixel for pixel.
QImage menuPot()
{
    return stored(QStringLiteral("menu_pot.xpm")).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The frame a window's own decoration draws around its client area, as far as the
// screenshot differs there from the empty desktop: its left, right and bottom borders
// alike, and its title bar above.
QMargins decorationAround(const QImage& empty, const QImage& shot, QPoint origin)
{
    auto covered = [&](QPoint at) { return shot.rect().contains(at) && shot.pixel(at) != empty.pixel(at); };
    int top = 0;
    while (covered(origin + QPoint(20, -top - 1)))
        ++top;
    int side = 0;
    while (covered(origin + QPoint(-side - 1, 20)))
        ++side;
    return {side, top, side, side};
}

std::string describe(const QRect& rect)
{
    return QStringLiteral("%1x%2+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y()).toStdString();
}

// The game on a real desktop compositor, seen and driven through the compositor alone.
class OnDesktop : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        const Desktop on = GetParam();
        if (on == Desktop::MutterX11 || on == Desktop::KWinX11) {
            x = std::make_unique<XSession>();
            ASSERT_TRUE(x->ready()) << "Xvfb did not start";
        }
        switch (on) {
        case Desktop::MutterWayland: desktop = std::make_unique<MutterSession>(); break;
        case Desktop::MutterX11: desktop = std::make_unique<XDesktopSession>(*x, mutterOnX11()); break;
        case Desktop::KWinWayland: desktop = std::make_unique<KWinSession>(); break;
        case Desktop::KWinX11: desktop = std::make_unique<XDesktopSession>(*x, kwinOnX11()); break;
        case Desktop::Sway: desktop = std::make_unique<SwaySession>(); break;
        }
        ASSERT_TRUE(desktop->ready()) << desktop->failure().toStdString();
    }

    // A failed case also tells how the game stands, once there was a desktop to start it on.
    void TearDown() override
    {
        if (HasFailure() && desktop && desktop->ready())
            ADD_FAILURE() << "when the case failed, " << game.fate();
    }

    void startGame(const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment env = desktop->environment();
        for (const QString& name : extra.keys())
            env.insert(name, extra.value(name));
        game.setProcessEnvironment(env);
        game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
        ASSERT_TRUE(game.waitForStarted(5000));
    }

    // Where the main window's client area stands on the screen, found by the sun or the
    // moon at its place, with the screenshot it was found in; nothing once the game has
    // ended or the timeout has passed.
    std::optional<QPoint> waitForClientArea(QImage& shot, std::chrono::milliseconds timeout = 30s)
    {
        const QImage sky[] = {builtIcon(QStringLiteral("sun.ico")), builtIcon(QStringLiteral("moon02.ico"))};
        std::optional<QPoint> origin;
        game.waitWhileRunning([&] {
            shot = desktop->screenshot();
            for (const QImage& body : sky) {
                if (const auto found = findOnScreen(shot, body))
                    return (origin = *found - SunPlace).has_value();
            }
            return false;
        }, timeout);
        return origin;
    }

    // The main window's client area as the screenshot shows it.
    static QImage clientArea(const QImage& shot, QPoint origin) { return shot.copy(QRect(origin, MainWindowSize)); }

    std::unique_ptr<XSession> x;
    std::unique_ptr<CompositorSession> desktop;
    TestProcess game;
};

TEST_P(OnDesktop, AScreenshotShowsThePetWalking)
{
    startGame();
    QImage shot;
    const auto origin = waitForClientArea(shot);
    ASSERT_TRUE(origin) << "the sky's sun or moon is nowhere on the screen";
    std::optional<int> firstPlace;
    EXPECT_TRUE(game.waitWhileRunning([&] {
        const auto seen = findAnyOnRow(clientArea(desktop->screenshot(), *origin), walkingPictures());
        if (seen && !firstPlace)
            firstPlace = seen->left;
        return seen && seen->left != *firstPlace;
    }, 15s)) << "no pet walking from place to place";
}

TEST_P(OnDesktop, CtrlQEndsTheGameWithStatusZero)
{
    startGame();
    QImage shot;
    ASSERT_TRUE(waitForClientArea(shot)) << "no main window on the screen";
    // A window just shown may take the keyboard a moment later; a player presses again.
    int status = -1;
    for (int press = 0; press < 30 && status == -1 && !game.hasEnded(); ++press) {
        ASSERT_TRUE(desktop->press({Control, KeyQ})) << "the compositor refused the keys";
        status = game.endsWithin(500ms);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(game.errors(), QByteArray());
}

TEST_P(OnDesktop, AClickOnExitEndsTheGameWithStatusZero)
{
    startGame();
    QImage shot;
    const auto origin = waitForClientArea(shot);
    ASSERT_TRUE(origin) << "no main window on the screen";
    // The button waits for the egg to hatch.
    ASSERT_TRUE(game.waitWhileRunning([&] { return looksEnabled(clientArea(desktop->screenshot(), *origin), Command1); }, 15s))
        << "the exit button stays greyed out";
    ASSERT_TRUE(desktop->click(*origin + Command1.middle())) << "the compositor refused the click";
    EXPECT_EQ(game.endsWithin(5s), 0);
    EXPECT_EQ(game.errors(), QByteArray());
}

TEST_P(OnDesktop, TheFoodWindowCoversNoPartOfTheMainWindowsTitleBar)
{
    const QImage empty = desktop->screenshot();
    ASSERT_FALSE(empty.isNull()) << "no screenshot of the empty desktop";
    startGame();
    QImage shot;
    const auto origin = waitForClientArea(shot);
    ASSERT_TRUE(origin) << "no main window on the screen";
    ASSERT_TRUE(game.waitWhileRunning([&] { return looksEnabled(clientArea(shot = desktop->screenshot(), *origin), B_food); }, 15s))
        << "the food button stays greyed out";
    const QMargins decoration = decorationAround(empty, shot, *origin);
    const QRect main = desktop->frameOf(QStringLiteral("Pilemo")).value_or(QRect(*origin, MainWindowSize) + decoration);
    const QRect titleBar(main.topLeft(), QPoint(main.right(), origin->y() - 1));
    ASSERT_GT(titleBar.height(), 10) << "no title bar above the client area, its frame " << describe(main);

    ASSERT_TRUE(desktop->click(*origin + B_food.middle())) << "the compositor refused the click";
    std::optional<QPoint> pot;
    ASSERT_TRUE(game.waitWhileRunning([&] { return (pot = findOnScreen(shot = desktop->screenshot(), menuPot())).has_value(); }, 10s))
        << "no food window on the screen";
    const QRect food = desktop->frameOf(QStringLiteral("Food")).value_or(QRect(*pot - PotPlace, FoodMenuSize) + decoration);
    EXPECT_FALSE(food.intersects(titleBar)) << "the food window " << describe(food) << " covers the title bar " << describe(titleBar) << ": "
                                            << keep(shot, QStringLiteral("food-on-title-bar")).toStdString();
}

// Where the client-drawn title bar above the client area (of the width given) shows its
// maximise button: of the buttons at its right end, the second from the right, the
// rightmost being the close button. Nothing when the bar shows fewer than two.
std::optional<QPoint> maximiseButton(const QImage& shot, QPoint origin, int width, QMargins decoration)
{
    const int row = origin.y() - decoration.top() / 2;
    const int left = origin.x() + width / 2;  // past the title, which stands in the middle
    const QRgb bar = shot.pixel(left, origin.y() - 2);
    QList<QPair<int, int>> buttons;  // from the right, each button's right and left edge
    for (int x = origin.x() + width - 1; x > left; --x) {
        if (shot.pixel(x, row) == bar)
            continue;
        if (buttons.isEmpty() || buttons.last().second - x > 3)
            buttons << qMakePair(x, x);
        buttons.last().second = x;
    }
    if (buttons.size() < 2)
        return std::nullopt;
    return QPoint((buttons[1].first + buttons[1].second) / 2, row);
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop, ::testing::Values(Desktop::MutterWayland, Desktop::MutterX11, Desktop::KWinWayland, Desktop::KWinX11, Desktop::Sway),
                         nameOf);

// Where a Wayland client draws its own title bar, as Qt does on mutter.
class OnMutterWayland : public OnDesktop {
protected:
    // A failed case tells how the game stands, without the whole protocol it told.
    void TearDown() override
    {
        if (HasFailure() && desktop->ready())
            ADD_FAILURE() << "when the case failed, the game " << (game.hasEnded() ? "had ended" : "still ran");
    }

    // The game, telling on standard error every request it makes of the compositor.
    void startTellingGame()
    {
        QProcessEnvironment telling;
        telling.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        startGame(telling);
    }

    // The lines of the game's protocol that ask for a window's state or tell it one.
    std::string statesTold()
    {
        QStringList lines;
        for (const QString& line : QString::fromUtf8(game.errors()).split(u'\n')) {
            if (line.contains(QStringLiteral("maximized")) || line.contains(QStringLiteral("xdg_toplevel@")))
                lines << line;
        }
        return lines.join(u'\n').toStdString();
    }

    // Clicks the maximise button of the window whose client area stands at the origin, sees
    // the game pass the request on, and
    // whether every screenshot meanwhile shows the picture still at its place and the
    // window's decoration unchanged, until the pet has been seen at two more places: the
    // game has drawn frames well after the compositor had its say.
    void expectMaximiseRefused(const QImage& empty, QPoint origin, int width, const QImage& picture, QPoint place)
    {
        const QImage before = desktop->screenshot();
        const QMargins decoration = decorationAround(empty, before, origin);
        const auto button = maximiseButton(before, origin, width, decoration);
        ASSERT_TRUE(button) << "no maximise button on the title bar: " << keep(before, QStringLiteral("no-maximise")).toStdString();
        const qsizetype asked = game.errors().count("set_maximized(");
        ASSERT_TRUE(desktop->click(*button)) << "the compositor refused the click";
        ASSERT_TRUE(game.waitWhileRunning([&] { return game.errors().count("set_maximized(") > asked; }, 5s))
            << "the click never reached the maximise button";
        QList<int> petPlaces;
        QImage shot;
        const bool drawnOn = game.waitWhileRunning([&] {
            shot = desktop->screenshot();
            if (findOnScreen(shot.copy(QRect(origin + place, picture.size())), picture) != QPoint(0, 0)
                || decorationAround(empty, shot, origin) != decoration)
                return true;
            const auto pet = findAnyOnRow(clientArea(shot, *mainOrigin), walkingPictures());
            if (pet && !petPlaces.contains(pet->left))
                petPlaces << pet->left;
            return petPlaces.size() > 2;
        }, 10s);
        ASSERT_TRUE(drawnOn) << "the pet stopped walking";
        ASSERT_GT(petPlaces.size(), 2) << "the window moved or changed its size: " << keep(shot, QStringLiteral("maximised")).toStdString()
                                       << "; the states asked and given:\n" << statesTold();
    }

    std::optional<QPoint> mainOrigin;
};

TEST_P(OnMutterWayland, EachWindowsMaximiseButtonLeavesItWhereItWasAtItsSize)
{
    const QImage empty = desktop->screenshot();
    ASSERT_FALSE(empty.isNull()) << "no screenshot of the empty desktop";
    startTellingGame();
    QImage shot;
    mainOrigin = waitForClientArea(shot);
    ASSERT_TRUE(mainOrigin) << "no main window on the screen";
    ASSERT_TRUE(game.waitWhileRunning([&] { return looksEnabled(clientArea(shot = desktop->screenshot(), *mainOrigin), B_food); }, 15s))
        << "the food button stays greyed out";
    const QImage sun = shot.copy(QRect(*mainOrigin + SunPlace, QSize(32, 32)));
    ASSERT_NO_FATAL_FAILURE(expectMaximiseRefused(empty, *mainOrigin, MainWindowSize.width(), sun, SunPlace));

    // The food menu, drawn with a title bar where it is a toplevel window, and with
    // none where it is a popup over the main window.
    const QImage beforeMenu = desktop->screenshot();
    ASSERT_TRUE(desktop->click(*mainOrigin + B_food.middle())) << "the compositor refused the click";
    std::optional<QPoint> pot;
    ASSERT_TRUE(game.waitWhileRunning([&] { return (pot = findOnScreen(shot = desktop->screenshot(), menuPot())).has_value(); }, 10s))
        << "no food window on the screen";
    const QPoint menuOrigin = *pot - PotPlace;
    const QRect aboveMenu(menuOrigin - QPoint(0, 10), QSize(FoodMenuSize.width(), 10));
    if (shot.copy(aboveMenu) != beforeMenu.copy(aboveMenu))
        expectMaximiseRefused(empty, menuOrigin, FoodMenuSize.width(), menuPot(), PotPlace);
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnMutterWayland, ::testing::Values(Desktop::MutterWayland), nameOf);

// The main window as the desktop shows it: where its client area stands, found by the
// sun, the frame the desktop tells, and the screenshot it was found in.
struct Shown {
    QPoint origin;
    QRect frame;
    QImage shot;
};

// The main window once the desktop shows it and tells its frame; nothing when the game
// ended or half a minute passed.
std::optional<Shown> waitUntilShown(CompositorSession& desktop, TestProcess& game)
{
    const QImage sun = builtIcon(QStringLiteral("sun.ico"));
    Shown shown;
    std::optional<QPoint> sunAt;
    std::optional<QRect> frame;
    if (!game.waitWhileRunning([&] {
            return (sunAt = findOnScreen(shown.shot = desktop.screenshot(), sun)) && (frame = desktop.frameOf(QStringLiteral("Pilemo")));
        }, 30s))
        return std::nullopt;
    shown.origin = *sunAt - SunPlace;
    shown.frame = *frame;
    return shown;
}

// sway tiles a window to fill the screen unless it floats; a window of one fixed size floats by itself.
TEST(OnSway, TheGameFloatsAtItsOwnSizeRatherThanFillingTheScreen)
{
    SwaySession sway;
    ASSERT_TRUE(sway.ready()) << sway.failure().toStdString();
    TestProcess game;
    game.setProcessEnvironment(sway.environment());
    game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
    ASSERT_TRUE(game.waitForStarted(5000));
    const std::optional<Shown> shown = waitUntilShown(sway, game);
    ASSERT_TRUE(shown) << "no main window on the screen: " << game.fate();
    const QRect& frame = shown->frame;
    const QImage& shot = shown->shot;
    const QRect client(shown->origin, MainWindowSize);
    EXPECT_TRUE(frame.contains(client)) << "the frame " << describe(frame) << " around the client area " << describe(client);
    EXPECT_LE(frame.width(), MainWindowSize.width() + 8) << describe(frame) << ": " << keep(shot, QStringLiteral("tiled")).toStdString();
    EXPECT_LE(frame.height(), MainWindowSize.height() + 40) << describe(frame) << ": " << keep(shot, QStringLiteral("tiled")).toStdString();
}

// sway's own full-screen command, which its users bind to a key: the game refuses the
// state and stays where it was, at its size.
TEST(OnSway, ItsFullScreenCommandLeavesTheWindowWhereItWasAtItsSize)
{
    SwaySession sway;
    ASSERT_TRUE(sway.ready()) << sway.failure().toStdString();
    QProcessEnvironment env = sway.environment();
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));  // the requests it makes, on its standard error
    TestProcess game;
    game.setProcessEnvironment(env);
    game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
    ASSERT_TRUE(game.waitForStarted(5000));
    const std::optional<Shown> before = waitUntilShown(sway, game);
    ASSERT_TRUE(before) << "no main window on the screen";

    ASSERT_TRUE(sway.command(QStringLiteral("[app_id=\"io.github.pilemo.pilemo\"] fullscreen enable")));
    ASSERT_TRUE(game.waitWhileRunning([&] { return game.errors().contains(".unset_fullscreen("); }, 10s))
        << "the game never refused the full screen";
    std::optional<Shown> after;
    EXPECT_TRUE(game.waitWhileRunning([&] {
        return (after = waitUntilShown(sway, game)) && after->frame == before->frame && after->origin == before->origin;
    }, 10s)) << "the frame " << describe(before->frame) << " became " << (after ? describe(after->frame) : std::string("none")) << ": "
             << (after ? keep(after->shot, QStringLiteral("full-screen")).toStdString() : std::string());
}

// The picture scaled smoothly to the size and drawn on the colour, as a title bar shows an icon.
QImage onBar(const QImage& icon, QSize size, QRgb bar)
{
    QImage shown(size, QImage::Format_RGB32);
    shown.fill(bar);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), icon);
    return shown;
}

// How far two pictures of one size lie apart: the mean difference of their channels, 0 to 255.
double difference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// KWin takes a Wayland window's icon from the desktop entry its app id names, which an
// installed game has and the build tree's has not.
TEST(OnKWin, TheInstalledGameShowsItsOwnIconOnTheTitleBar)
{
    QTemporaryDir prefix;
    const ToolResult installed = runToEnd(QStringLiteral(PILEMO_CMAKE), {QStringLiteral("--install"), BuildDir, QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(installed.status, 0) << qPrintable(installed.output);
    KWinSession kwin({prefix.filePath(QStringLiteral("share"))});
    ASSERT_TRUE(kwin.ready()) << kwin.failure().toStdString();
    TestProcess game;
    game.setProcessEnvironment(kwin.environment());
    game.start(prefix.filePath(QStringLiteral(PILEMO_INSTALL_BINDIR "/pilemo")), {});
    ASSERT_TRUE(game.waitForStarted(5000));

    const std::optional<Shown> shown = waitUntilShown(kwin, game);
    ASSERT_TRUE(shown) << "no main window on the screen: " << game.fate();
    const QPoint origin = shown->origin;
    const QRect& frame = shown->frame;
    const QImage& shot = shown->shot;
    // The icon stands at the title bar's left end, alone there on the bar's colour inside
    // the frame's rounded corner.
    const int barHeight = origin.y() - frame.top();
    const QRect leftEnd(frame.left() + 4, frame.top() + 4, barHeight, barHeight - 8);
    const QRgb bar = shot.pixel(frame.left() + frame.width() / 4, frame.top() + 2);
    QRect icon;
    for (int y = leftEnd.top(); y <= leftEnd.bottom(); ++y) {
        for (int x = leftEnd.left(); x <= leftEnd.right(); ++x) {
            if (shot.pixel(x, y) != bar)
                icon |= QRect(x, y, 1, 1);
        }
    }
    ASSERT_GE(icon.width(), 12) << "no icon at the title bar's left end: " << keep(shot, QStringLiteral("no-icon")).toStdString();
    const QImage own(prefix.filePath(QStringLiteral("share/icons/hicolor/32x32/apps/io.github.pilemo.pilemo.png")));
    ASSERT_FALSE(own.isNull());
    EXPECT_LT(difference(shot.copy(icon), onBar(own, icon.size(), bar)), 12)
        << "the title bar shows another icon: " << keep(shot, QStringLiteral("other-icon")).toStdString();
}

} // namespace
