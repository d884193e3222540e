/*
 * Turns a primary screen of too few colours into a one-line message; 16 bits exactly passes, and
 * so does having no screen at all.
 */
#include "display_depth.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int SmallestDepth = 16;

} // namespace

QString displayDepthProblem()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->depth() >= SmallestDepth)
        return {};
    return QStringLiteral("Pilemo cannot start: the display %1 shows %2 bits a pixel, and the game needs %3 or more.")
        .arg(screen->name())
        .arg(screen->depth())
        .arg(SmallestDepth);
}
