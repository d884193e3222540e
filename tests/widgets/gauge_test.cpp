/*
 * Checks that a gauge which repaints only part of itself still looks like one drawn whole. The
 * fixture shows a single gauge as its own window, and each test changes a value, lets the event
 * loop paint, then compares the screen with a fresh drawing pixel by pixel. A filter installed
 * after the first showing notes the bounds of every paint, so a test clears that list before it
 * measures.
 */
#include "qt/gauge.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A gauge of the main window's size alone in a window, with the areas it painted.
class GaugeTest : public ::testing::Test {
protected:
    GaugeTest() : gauge(nullptr)
    {
        gauge.setRange(0, 100);
        gauge.setAutoFillBackground(true);
        gauge.resize(161, 25);
        gauge.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&gauge));
        QCoreApplication::processEvents();
        gauge.installEventFilter(&paints);
    }

    // What the window shows, against the gauge drawn afresh.
    void expectShownAsDrawnAfresh(const char* when)
    {
        const QImage shown = gauge.screen()->grabWindow(gauge.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // grab() sends the gauge a paint event that the filter records as well, so areas must be
        // checked before this runs.
        const QImage afresh = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), afresh.size());
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y), afresh.pixel(x, y)) << when << ": at " << x << "," << y;
        }
    }

    struct Paints : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                areas.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
            return false;
        }
        std::vector<QRect> areas;
    };

    Gauge gauge;
    Paints paints;
};

TEST_F(GaugeTest, EveryValueShowsAsTheWholeGaugeDrawsItInEveryState)
{
    // The values cover steps of one both ways, long jumps, both ends, and 37 twice, where nothing
    // changes.
    const std::vector<int> values = {50, 49, 48, 60, 0, 1, 100, 99, 37, 37, 38, 12, 90, 50};
    const std::vector<std::pair<const char*, std::function<void()>>> states = {
        {"enabled", [] {}},
        {"focused from the keyboard", [this] {
             gauge.activateWindow();
             gauge.setFocus(Qt::TabFocusReason);
         }},
        {"disabled", [this] { gauge.setEnabled(false); }},
    };
    // The states add up, as none is undone: disabling comes last because a disabled gauge cannot
    // take the focus.
    for (const auto& [state, enter] : states) {
        enter();
        QCoreApplication::processEvents();
        for (int value : values) {
            gauge.setValue(value);
            QCoreApplication::processEvents();
            expectShownAsDrawnAfresh((std::string(state) + " at " + std::to_string(value)).c_str());
        }
        // Two values before one paint: the first place is repainted too.
        gauge.setValue(20);
        gauge.setValue(80);
        QCoreApplication::processEvents();
        expectShownAsDrawnAfresh((std::string(state) + ", two values at once").c_str());
    }
}

TEST_F(GaugeTest, AStepOfOnePaintsTheHandlesStretchNotTheWholeGauge)
{
    // The move to 50 is painted and its area cleared first, so what follows belongs to the step to
    // 49 alone.
    gauge.setValue(50);
    QCoreApplication::processEvents();
    paints.areas.clear();
    gauge.setValue(49);
    QCoreApplication::processEvents();
    ASSERT_EQ(paints.areas.size(), 1u);
    // 161 / 3 is 53 in whole numbers, so the painted stretch must be narrower than 53 pixels.
    EXPECT_LT(paints.areas.front().width(), gauge.width() / 3) << "painted " << paints.areas.front().width() << " px wide";
    // The value stays 49 but now stands at about a quarter of the range instead of half.
    gauge.setMaximum(200);
    QCoreApplication::processEvents();
    ASSERT_EQ(paints.areas.size(), 2u);
    EXPECT_EQ(paints.areas.back(), gauge.rect()) << "a new range moves everything";
    expectShownAsDrawnAfresh("after a new range");
}

} // namespace
