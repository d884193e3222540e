#include "at_spi.h"
#include "weston_session.h"
#include "x_session.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString BuildDir = QString::fromUtf8(PILEMO_BUILD_DIR);
const QString PictureDir = QString::fromUtf8(PILEMO_PICTURE_DIR);
const QString ArtDir = QString::fromUtf8(PILEMO_ART_DIR);
const QPoint PetPlace(256, 344);   // Image1, from the client area's top-left
const QPoint LifePlace(496, 216);  // Image6, the third spare life
const QRgb Teal = qRgb(0, 128, 128);

QImage art(const QString& file)
{
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

bool showsAt(const QImage& shot, const QImage& picture, QPoint place)
{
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
    for (int y = 0; y + picture.height() <= shot.height(); ++y) {
        for (int x = 0; x + picture.width() <= shot.width(); ++x) {
            if (shot.pixel(x, y) == picture.pixel(0, 0) && showsAt(shot, picture, {x, y}))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

class DesktopSession : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(atSpi.ready()) << "the session bus did not start"; }

    void start(QProcessEnvironment env)
    {
        atSpi.addTo(env);
        game.setProcessEnvironment(env);
        game.start(BuildDir + QStringLiteral("bin/pilemo"), {});
        ASSERT_TRUE(game.waitForStarted(5000));
    }

    // The game's accessible root, once it is on the bus.
    AtSpiSession::Node application()
    {
        std::optional<AtSpiSession::Node> app;
        waitUntil([&] { return (app = atSpi.application(QStringLiteral("Pilemo"))).has_value(); }, 15s);
        EXPECT_TRUE(app) << "the game never joined the accessibility bus";
        return app.value_or(AtSpiSession::Node{});
    }

    // Starts the game on the compositor, with its protocol recorded, and gives the screen
    // position of its main window's client area, found from the egg or its first crack,
    // with the screenshot it was found in.
    std::optional<QPoint> startOnWayland(WestonSession& weston, QImage& shot)
    {
        EXPECT_TRUE(weston.recordProtocol());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        weston.addTo(env);
        start(env);
        const QImage egg = art(ArtDir + QStringLiteral("stored/egg.xpm"));
        const QImage crack = art(PictureDir + QStringLiteral("b1.bmp"));
        std::optional<QPoint> pet;
        waitUntil([&] {
            shot = weston.screenshot();
            pet = find(shot, egg);
            if (!pet)
                pet = find(shot, crack);
            return pet.has_value();
        }, 5s);
        EXPECT_TRUE(pet) << "neither the egg nor its first crack is on the screen";
        if (!pet)
            return std::nullopt;
        return *pet - PetPlace;
    }

    // Presses the exit button the way a screen-reader user would, and returns the game's status.
    int exitThroughTheExitButton(const AtSpiSession::Node& app)
    {
        const auto exit = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Выход"));
        EXPECT_TRUE(exit);
        if (!exit || !atSpi.act(*exit, QStringLiteral("Press")) || !game.waitForFinished(5000))
            return -1;
        return game.exitStatus() == QProcess::NormalExit ? game.exitCode() : -1;
    }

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

    const unsigned long window = x.waitForWindow(QStringLiteral("^Pilemo$"), 10s);
    ASSERT_NE(window, 0u);
    const auto life = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Запасная жизнь 3"));
    ASSERT_TRUE(life);
    EXPECT_TRUE(atSpi.act(*life, QStringLiteral("Press")));
    EXPECT_TRUE(waitUntil([&] { return !atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Запасная жизнь 3")); }, 3s))
        << "the spent life is still listed";
    EXPECT_TRUE(waitUntil([&] { return x.screenshot(window).pixel(LifePlace + QPoint(16, 16)) == Teal; }, 3s))
        << "the spent life is still shown";

    EXPECT_EQ(exitThroughTheExitButton(app), 0);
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
    ASSERT_TRUE(game.waitForFinished(5000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0);
}

TEST_F(DesktopSession, OnWaylandTheGameShowsTheEggOnTealAndEndsWithStatusZero)
{
    WestonSession weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    QImage shot;
    const std::optional<QPoint> client = startOnWayland(weston, shot);
    ASSERT_TRUE(client);
    const AtSpiSession::Node app = application();
    for (const QPoint teal : {QPoint(4, 4), QPoint(300, 30), QPoint(200, 300), QPoint(540, 380)})
        EXPECT_EQ(shot.pixel(*client + teal), Teal) << teal.x() << "," << teal.y();
    EXPECT_NE(shot.pixel(*client + QPoint(-2, 100)), Teal) << "the teal client area runs past the window's left edge";
    EXPECT_NE(shot.pixel(*client + QPoint(548, 100)), Teal) << "the teal client area runs past the window's right edge";

    // Qt's own title bar, above the client area, unless the run turns it off (as the
    // sanitizer preset does): its minimise bar and the middle of its close cross, drawn
    // in the buttons' colour on the bar's.
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION")) {
        const QRgb bar = shot.pixel(*client + QPoint(462, -15));
        EXPECT_NE(bar, Teal);
        EXPECT_NE(shot.pixel(*client + QPoint(487, -12)), bar) << "no minimise button";
        EXPECT_NE(shot.pixel(*client + QPoint(533, -15)), bar) << "no close button";
    }

    // The window names its desktop entry and cannot be resized.
    const QString requests = weston.protocol();
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_app_id(\"io.github.pilemo.pilemo\")"))) << qPrintable(requests);
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_min_size(547, 455)")));
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_max_size(547, 455)")));

    EXPECT_EQ(exitThroughTheExitButton(app), 0);
    EXPECT_FALSE(QString::fromUtf8(game.readAllStandardError()).contains(QStringLiteral("xcb"))) << "the game fell back to X11";
}

// The menu's pot as the menu shows it: the 32x32 picture doubled, pixel for pixel.
QImage menuPot()
{
    return art(ArtDir + QStringLiteral("stored/menu_pot.xpm")).scaled(64, 64, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

TEST_F(DesktopSession, OnWaylandTheFoodMenuOpensAndTakesAChoice)
{
    WestonSession weston;
    ASSERT_TRUE(weston.ready()) << "weston did not start";
    QImage shot;
    ASSERT_TRUE(startOnWayland(weston, shot));
    const AtSpiSession::Node app = application();

    const auto feed = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Кормить"));
    ASSERT_TRUE(feed);
    ASSERT_TRUE(atSpi.act(*feed, QStringLiteral("Press")));
    const QImage pot = menuPot();
    EXPECT_TRUE(waitUntil([&] { return find(shot = weston.screenshot(), pot).has_value(); }, 5s))
        << "the food menu's pot is not on the screen";
    const QString requests = weston.protocol();
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_title(\"Food\")"))) << qPrintable(requests);
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_min_size(251, 170)")));
    EXPECT_TRUE(requests.contains(QStringLiteral(".set_max_size(251, 170)")));

    std::optional<AtSpiSession::Node> porridge;
    EXPECT_TRUE(waitUntil([&] { return (porridge = atSpi.find(app, QStringLiteral("push button"), QStringLiteral("Каша"))).has_value(); }, 5s))
        << qPrintable(atSpi.outline(app).join(u'\n'));
    ASSERT_TRUE(porridge);
    ASSERT_TRUE(atSpi.act(*porridge, QStringLiteral("Press")));
    const QImage eating[] = {art(PictureDir + QStringLiteral("e1.bmp")), art(PictureDir + QStringLiteral("e2.bmp"))};
    EXPECT_TRUE(waitUntil([&] {
        shot = weston.screenshot();
        return !find(shot, pot) && (find(shot, eating[0]) || find(shot, eating[1]));
    }, 5s)) << "the menu did not close on the choice, or the pet is not eating";

    EXPECT_EQ(exitThroughTheExitButton(app), 0);
}

} // namespace
