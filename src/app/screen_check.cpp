/*
 * Compares the primary screen's colour depth and then its pixel ratio with fixed limits, and
 * returns a refusal for the first that fails.
 */
#include "screen_check.h"

#include "display_scale.h"
#include "display_target.h"
#include "core/ending_lines.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int SmallestDepth = 16;

} // namespace

QString screenProblem()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen there is nothing to measure, and the start goes on.
    if (!screen)
        return {};
    const QString display = displayOf(QGuiApplication::platformName());
    if (screen->depth() < SmallestDepth)
        return cannotStart(QStringLiteral("the display %1 shows %2 bits a pixel, and the game needs %3 or more.")
                               .arg(display)
                               .arg(screen->depth())
                               .arg(SmallestDepth));
    const qreal ratio = screen->devicePixelRatio();
    // Both ends are allowed: ratios of 0.5 and 8 pass, 0.4 and 9 are refused.
    if (ratio < SmallestScaleFactor || ratio > LargestScaleFactor)
        return cannotStart(QStringLiteral("the display %1 would draw the game %2 times its size; the game draws at %3 to %4 times.")
                               .arg(display)
                               .arg(ratio)
                               .arg(SmallestScaleFactor)
                               .arg(LargestScaleFactor));
    return {};
}
