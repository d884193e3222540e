/*
 * Checks the logic behind the stage without opening a window: which area needs repainting after a
 * change, what is painted there, and how the focus frame goes among the images by keyboard. Each
 * part is a parameterised suite whose rows hold an input and the expected result, and a row's name
 * becomes part of the test's name, so it must be unique within its suite and made of letters and
 * digits. The repainting and painting suites share one small stage of plain coloured pictures,
 * while the keyboard suite works on names alone.
 */
#include "qt/stage_keyboard.h"
#include "qt/stage_paint.h"

#include <QImage>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Magenta belongs neither to the ground nor to an element, so a pixel still in this colour was not
// painted at all.
constexpr QRgb Untouched = 0xffff00ff;
constexpr QRgb Ground = 0xff008080;

QImage filled(QRgb colour)
{
    // The size is fixed whatever the element's rectangle is. Red is only 10 by 4, but it stays
    // hidden when the stage is painted, so the mismatch does not show.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// An element at a place given in pixels.
Element at(const char* name, ElementKind kind, QRect pixels, QRgb colour = 0)
{
    Element e;
    e.name = QString::fromLatin1(name);
    e.kind = kind;
    // Elements keep their place in twips, so pixels are multiplied up here and the expected
    // regions can be written in whole pixels.
    e.left = float(pixels.x() * TwipsPerPixel);
    e.top = float(pixels.y() * TwipsPerPixel);
    e.width = float(pixels.width() * TwipsPerPixel);
    e.height = float(pixels.height() * TwipsPerPixel);
    if (kind == ElementKind::Image)
        e.picture = {e.name, filled(colour)};
    return e;
}

// A small stage: the green image on top of the blue one, a hidden red one, an outline
// and a button, the last never drawn by the stage.
std::vector<Element> smallStage()
{
    // Earlier elements lie on top. Green covers pixels 5 to 14 each way and Blue 10 to 19, so only
    // the square from 10 to 14 tells the stacking order.
    std::vector<Element> stage{at("Green", ElementKind::Image, {5, 5, 10, 10}, 0xff00ff00),
                               at("Blue", ElementKind::Image, {10, 10, 10, 10}, 0xff0000ff),
                               at("Red", ElementKind::Image, {16, 0, 10, 4}, 0xffff0000),
                               at("Box", ElementKind::Shape, {25, 15, 10, 8}),
                               at("Button", ElementKind::Button, {0, 20, 10, 5})};
    stage[2].visible = false;
    return stage;
}

// One edit of the stage and the area it should dirty. The framed field names the image that
// carries the focus frame, and is empty when there is none.
struct ChangeCase {
    const char* name;
    std::function<void(std::vector<Element>&)> change;
    QString framed;
    QRegion expected;
};

class StageChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(StageChanges, AreThePlacesLeftAndTakenAndAreTakenOnce)
{
    std::vector<Element> shown = smallStage();
    std::vector<Element> now = shown;
    GetParam().change(now);
    // The first call must also bring the shown list up to date with the new one: the second call
    // gets the same arguments and has to find no difference.
    EXPECT_EQ(changedArea(shown, now, GetParam().framed), GetParam().expected);
    EXPECT_EQ(changedArea(shown, now, GetParam().framed), QRegion()) << "the second time, nothing is new";
}

Element& named(std::vector<Element>& stage, const char* name)
{
    // The name has to be on the stage, because the result of the search is dereferenced without a
    // check.
    return *std::find_if(stage.begin(), stage.end(), [&](const Element& e) { return e.name == QLatin1String(name); });
}

// A moved image dirties its old and new place: Green going 3 pixels right gives x from 5 and x
// from 8. With the frame, each place grows by 4 pixels on every side, so 5, 5, 10, 10 becomes 1,
// 1, 18, 18. The two places stay separate rectangles, so a leap of 100 pixels does not dirty the
// gap between them. A button dirties nothing, as the stage does not draw it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageChanges,
    ::testing::Values(
        ChangeCase{"Nothing", [](auto&) {}, {}, QRegion()},
        ChangeCase{"AnImageMoved", [](auto& s) { named(s, "Green").left += 3 * TwipsPerPixel; }, {},
                   QRegion(5, 5, 10, 10) + QRegion(8, 5, 10, 10)},
        ChangeCase{"AnImageWent", [](auto& s) { named(s, "Blue").visible = false; }, {}, QRegion(10, 10, 10, 10)},
        ChangeCase{"AHiddenImageCame", [](auto& s) { named(s, "Red").visible = true; }, {}, QRegion(16, 0, 10, 4)},
        ChangeCase{"APictureChanged", [](auto& s) { named(s, "Blue").picture.image = filled(0xff000000); }, {},
                   QRegion(10, 10, 10, 10)},
        ChangeCase{"AButtonMoved", [](auto& s) { named(s, "Button").left += 5 * TwipsPerPixel; }, {}, QRegion()},
        ChangeCase{"TheFramedImageMovedWithItsFrame", [](auto& s) { named(s, "Green").top += TwipsPerPixel; },
                   QStringLiteral("Green"), QRegion(1, 1, 18, 18) + QRegion(1, 2, 18, 18)},
        ChangeCase{"AnImageLeaptAcross", [](auto& s) { named(s, "Green").top += 100 * TwipsPerPixel; }, {},
                   QRegion(5, 5, 10, 10) + QRegion(5, 105, 10, 10)}),
    [](const auto& info) { return info.param.name; });

struct PixelCase {
    const char* name;
    QPoint at;
    QRgb expected;
};

class StagePainting : public ::testing::TestWithParam<PixelCase> {};

// The ground painted on the left 28 pixels only, with a frame round Blue.
TEST_P(StagePainting, ShowsTheTopmostDrawnElementOnTheGroundWithinTheArea)
{
    // Wider than the painted area of 28 pixels, which leaves a strip on the right to show any
    // painting outside it.
    QImage canvas(48, 30, QImage::Format_RGB32);
    canvas.fill(Untouched);
    const std::vector<Element> stage = smallStage();
    QPainter painter(&canvas);
    paintStage(painter, stage, QColor::fromRgb(Ground), QRegion(0, 0, 28, 30));
    // The frame is a separate call made after the stage, so it lies over whatever the stage
    // painted there.
    paintFocusFrame(painter, stage[1]);
    // The painter must let go of the canvas before its pixels are read.
    painter.end();
    EXPECT_EQ(canvas.pixel(GetParam().at), GetParam().expected) << "at " << GetParam().at.x() << "," << GetParam().at.y();
}

// Blue starts at x = 10, so its frame takes columns 6 and 7, and column 8 is clear ground again.
// The outline starts at x = 25 and runs past the area's edge, so its inside is probed at x = 27,
// the last painted column. The point (20, 2) lies in hidden Red's rectangle and must show ground.
INSTANTIATE_TEST_SUITE_P(
    Pixels, StagePainting,
    ::testing::Values(PixelCase{"Ground", {2, 2}, Ground}, PixelCase{"BlueAlone", {18, 18}, 0xff0000ff},
                      PixelCase{"GreenOverBlue", {12, 12}, 0xff00ff00}, PixelCase{"OutlineCorner", {25, 15}, 0xff000000},
                      PixelCase{"OutlineInside", {27, 17}, Ground}, PixelCase{"ButtonLeftToItsWidget", {2, 22}, Ground},
                      PixelCase{"OutsideTheArea", {40, 25}, Untouched}, PixelCase{"HiddenImage", {20, 2}, Ground},
                      PixelCase{"FrameOuterPixel", {6, 18}, 0xff000000}, PixelCase{"FrameInnerPixel", {7, 18}, 0xff000000},
                      PixelCase{"ClearBetweenFrameAndImage", {8, 18}, Ground},
                      PixelCase{"ClearBelowTheImage", {15, 21}, Ground}),
    [](const auto& info) { return info.param.name; });

// One question put to the keyboard logic. Answers of different types are turned into text so that
// one table can hold them all.
struct KeyboardCase {
    const char* name;
    QStringList onScreen;
    std::function<QString(const StageKeyboard&)> ask;
    QString expected;
};

class KeyboardFrame : public ::testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardFrame, GoesAmongTheImagesOnScreenInTheirOrder)
{
    const QSet<QString> onScreen(GetParam().onScreen.begin(), GetParam().onScreen.end());
    // The keyboard logic learns what is visible only by asking this function. It refers to the
    // local set, which is declared first and so outlives it.
    StageKeyboard keyboard([&](const QString& image) { return onScreen.contains(image); });
    // This order decides, not the order of the row's list: with D and B on screen the answer is
    // still B D.
    keyboard.setImages({"A", "B", "C", "D"});
    EXPECT_EQ(GetParam().ask(keyboard), GetParam().expected);
}

QString joined(const QStringList& list)
{
    return list.join(QLatin1Char(' '));
}

QString yesNo(bool answer)
{
    return answer ? QStringLiteral("yes") : QStringLiteral("no");
}

// The two ways of moving on differ at the ends. After C with only A and B on screen, after() wraps
// round to A, while neighbour() gives an empty name at either end, which lets the focus leave the
// stage. Gaining focus by Tab or Backtab ignores the framed image and takes the first or last
// shown; other reasons keep it if it is on screen, and otherwise take the first. With nothing on
// screen the frame stays where it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardFrame,
    ::testing::Values(
        KeyboardCase{"ShownKeepsTheOrder", {"D", "B"}, [](auto& k) { return joined(k.shown()); }, "B D"},
        KeyboardCase{"AfterSkipsHiddenOnes", {"A", "D"}, [](auto& k) { return k.after("B"); }, "D"},
        KeyboardCase{"AfterWrapsRound", {"A", "B"}, [](auto& k) { return k.after("C"); }, "A"},
        KeyboardCase{"AfterWithNoneOnScreen", {}, [](auto& k) { return k.after("B"); }, ""},
        KeyboardCase{"TabComesToTheFirst", {"B", "C"}, [](auto& k) { return k.framedOnFocus(Qt::TabFocusReason, "C"); }, "B"},
        KeyboardCase{"BacktabComesToTheLast", {"B", "C"},
                     [](auto& k) { return k.framedOnFocus(Qt::BacktabFocusReason, "B"); }, "C"},
        KeyboardCase{"AClickKeepsTheFramed", {"B", "C"},
                     [](auto& k) { return k.framedOnFocus(Qt::MouseFocusReason, "C"); }, "C"},
        KeyboardCase{"AClickFramesTheFirstForAHiddenOne", {"B", "C"},
                     [](auto& k) { return k.framedOnFocus(Qt::OtherFocusReason, "A"); }, "B"},
        KeyboardCase{"FocusWithNoneOnScreenKeepsTheFrame", {},
                     [](auto& k) { return k.framedOnFocus(Qt::TabFocusReason, "A"); }, "A"},
        KeyboardCase{"TabSkipsHiddenOnes", {"A", "C"}, [](auto& k) { return k.neighbour("A", true); }, "C"},
        KeyboardCase{"BacktabSkipsHiddenOnes", {"A", "C"}, [](auto& k) { return k.neighbour("C", false); }, "A"},
        KeyboardCase{"TabFromTheLastLeaves", {"A", "C"}, [](auto& k) { return k.neighbour("C", true); }, ""},
        KeyboardCase{"BacktabFromTheFirstLeaves", {"A", "C"}, [](auto& k) { return k.neighbour("A", false); }, ""},
        KeyboardCase{"TabFromAHiddenOneLeaves", {"A", "C"}, [](auto& k) { return k.neighbour("B", true); }, ""},
        KeyboardCase{"SpacePresses", {"B"}, [](auto& k) { return yesNo(k.presses(Qt::Key_Space, "B")); }, "yes"},
        KeyboardCase{"ReturnPresses", {"B"}, [](auto& k) { return yesNo(k.presses(Qt::Key_Return, "B")); }, "yes"},
        KeyboardCase{"EnterPresses", {"B"}, [](auto& k) { return yesNo(k.presses(Qt::Key_Enter, "B")); }, "yes"},
        KeyboardCase{"OtherKeysDoNot", {"B"}, [](auto& k) { return yesNo(k.presses(Qt::Key_A, "B")); }, "no"},
        KeyboardCase{"AHiddenImageIsNotPressed", {"A"}, [](auto& k) { return yesNo(k.presses(Qt::Key_Space, "B")); }, "no"}),
    [](const auto& info) { return info.param.name; });

} // namespace
