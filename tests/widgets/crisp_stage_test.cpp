#include "picture_folder.h"
#include "qt/main_window.h"
#include "qt/qt_driver.h"
#include "qt/stage_view.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The egg as the stage draws it at one device pixel ratio, cut out of a rendered frame.
class CrispStage : public GameTest, public ::testing::WithParamInterface<double> {
protected:
    CrispStage() : driver(game.scheduler), window(game, driver) {}

    QImage drawnEgg(double ratio)
    {
        auto* stage = window.findChild<StageView*>();
        QImage frame(stage->size() * ratio, QImage::Format_RGB32);
        frame.setDevicePixelRatio(ratio);
        stage->render(&frame);
        const QRect place = pixelRect(form.Image1);
        return frame.copy(QRect(place.topLeft() * ratio, place.size() * ratio));
    }

    QtDriver driver;
    MainWindow window;
};

// How much of the device pixel d, at the ratio, lies over art pixel i (0 to 1).
double overlap(int d, int i, double ratio)
{
    return std::max(0.0, std::min((d + 1) / ratio, i + 1.0) - std::max(d / ratio, double(i))) * ratio;
}

// What one device pixel should show: the art pixels under it, each weighted by how
// much of the device pixel it covers.
QColor expectedPixel(const QImage& art, int x, int y, double ratio)
{
    double r = 0, g = 0, b = 0;
    for (int j = int(y / ratio); j <= std::min(int((y + 1) / ratio), art.height() - 1); ++j) {
        for (int i = int(x / ratio); i <= std::min(int((x + 1) / ratio), art.width() - 1); ++i) {
            const double weight = overlap(x, i, ratio) * overlap(y, j, ratio);
            const QColor c = art.pixelColor(i, j);
            r += weight * c.red();
            g += weight * c.green();
            b += weight * c.blue();
        }
    }
    return {int(std::lround(r)), int(std::lround(g)), int(std::lround(b))};
}

TEST_P(CrispStage, EveryArtPixelOfTheEggHasTheSameSizeAndOnlyItsEdgesBlend)
{
    const double ratio = GetParam();
    const QImage art = form.Image1.picture.image.convertToFormat(QImage::Format_RGB32);
    const QImage egg = drawnEgg(ratio);
    ASSERT_EQ(egg.size(), art.size() * ratio);
    int blended = 0;
    for (int y = 0; y < egg.height(); ++y) {
        for (int x = 0; x < egg.width(); ++x) {
            const QColor want = expectedPixel(art, x, y, ratio);
            const QColor got = egg.pixelColor(x, y);
            ASSERT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                          + std::abs(got.blue() - want.blue()), 6)
                << "device pixel " << x << "," << y << " at ratio " << ratio;
            blended += want != art.pixelColor(int(x / ratio), int(y / ratio));
        }
    }
    // A whole ratio copies every art pixel N x N; a fractional one blends the edges.
    if (ratio == std::round(ratio)) {
        EXPECT_EQ(blended, 0);
    } else {
        EXPECT_GT(blended, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(DevicePixelRatios, CrispStage, ::testing::Values(1.0, 2.0, 1.5));

} // namespace
