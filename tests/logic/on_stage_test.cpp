/*
 * Checks onStage against a table of places for a 480 by 480 twip element whose picture is 32 x 32
 * pixels, so 15 twips make one pixel. Each case is turned into an Element, and the answer is
 * compared with the one in the table.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>

namespace {

struct OnStageCase {
    const char* what;
    float left;
    float top;
    bool visible;
    bool withPicture;
    QSize stage;
    bool onStage;
};

// GoogleTest finds this by its argument type and prints the case's name instead of its raw bytes.
void PrintTo(const OnStageCase& c, std::ostream* out)
{
    *out << c.what;
}

class OnStage : public ::testing::TestWithParam<OnStageCase> {};

// A 32 x 32 pixel image, its middle taken as QRect::center takes it.
TEST_P(OnStage, IsShownWithAPictureAndItsPixelMiddleInsideTheStage)
{
    const OnStageCase& c = GetParam();
    Element image;
    image.left = c.left;
    image.top = c.top;
    image.width = 480;
    image.height = 480;
    image.visible = c.visible;
    if (c.withPicture)
        image.picture = {QStringLiteral("r1.bmp"), QImage(32, 32, QImage::Format_RGB32)};
    EXPECT_EQ(onStage(image, c.stage), c.onStage);
}

const QSize Design(547, 455);

// QRect::center halves left + right and cuts toward zero. A left of -240 is pixel -16 and gives
// (-16 + 15) / 2 = 0, still inside. 7965 is pixel 531 and gives 546, the last column of 547; 7980
// gives 547, inside only the 600 wide stage.
INSTANTIATE_TEST_SUITE_P(Places, OnStage, ::testing::Values(
    OnStageCase{"well inside", 3000, 3000, true, true, Design, true},
    OnStageCase{"hidden", 3000, 3000, false, true, Design, false},
    OnStageCase{"without a picture", 3000, 3000, true, false, Design, false},
    OnStageCase{"its middle on the left edge", -240, 3000, true, true, Design, true},
    OnStageCase{"its middle one pixel left of it", -255, 3000, true, true, Design, false},
    OnStageCase{"a place rounded to the nearer pixel, in", -247, 3000, true, true, Design, true},
    OnStageCase{"a place rounded to the nearer pixel, out", -248, 3000, true, true, Design, false},
    OnStageCase{"its middle on the last pixel", 7965, 3000, true, true, Design, true},
    OnStageCase{"its middle past the right edge", 7980, 3000, true, true, Design, false},
    OnStageCase{"above the stage, like a parked falling object", 3000, -600, true, true, Design, false},
    OnStageCase{"its middle below the stage", 3000, 6600, true, true, Design, false},
    OnStageCase{"inside a wider stage than the design", 7980, 3000, true, true, QSize(600, 455), true},
    OnStageCase{"beyond a narrower stage", 3000, 3000, true, true, QSize(200, 455), false}));

} // namespace
