/*
 * Tests Qt's scaling variables in turn and returns a refusal for the first value out of bounds, so
 * a second bad one shows up only at the next start. Factors and dots per inch are held to one pair
 * of limits. An empty result lets the start go on.
 */
#include "display_scale.h"

#include "core/ending_lines.h"

#include <QStringList>
#include <QtGlobal>

#include <cmath>

namespace {

constexpr int DotsPerInchAtOne = 96;

bool sensibleFactor(const QString& text)
{
    bool isNumber = false;
    const double factor = text.trimmed().toDouble(&isNumber);
    return isNumber && std::isfinite(factor) && factor >= SmallestScaleFactor && factor <= LargestScaleFactor;
}

bool sensibleDotsPerInch(const QString& text)
{
    bool isNumber = false;
    const int dpi = text.trimmed().toInt(&isNumber);
    // The limits are 0.5 * 96 = 48 and 8 * 96 = 768, both allowed; "96.5" fails, since toInt takes
    // whole numbers only.
    return isNumber && dpi >= SmallestScaleFactor * DotsPerInchAtOne && dpi <= LargestScaleFactor * DotsPerInchAtOne;
}

QString refusal(const char* name, const QString& value, const QString& range)
{
    // One arg() call fills all three places in a single pass, so a "%3" inside the user's value
    // stays as typed.
    return cannotStart(QStringLiteral("%1=%2 makes no sense; give %3, or leave it unset.").arg(QLatin1String(name), value, range));
}

} // namespace

QString displayScaleProblem()
{
    const QString factorRange = QStringLiteral("a factor from %1 to %2").arg(SmallestScaleFactor).arg(LargestScaleFactor);
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        const QString value = qEnvironmentVariable("QT_SCALE_FACTOR");
        if (!sensibleFactor(value))
            return refusal("QT_SCALE_FACTOR", value, factorRange);
    }
    const QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    for (const QString& screen : screens.split(u';', Qt::SkipEmptyParts)) {
        // Takes what follows the last '=', or the whole entry without one: "A=1.5" and "1.5" both
        // give 1.5.
        if (!sensibleFactor(screen.section(u'=', -1)))
            return refusal("QT_SCREEN_SCALE_FACTORS", screens, factorRange + QStringLiteral(" for each screen"));
    }
    if (!qEnvironmentVariableIsEmpty("QT_FONT_DPI")) {
        const QString value = qEnvironmentVariable("QT_FONT_DPI");
        if (!sensibleDotsPerInch(value))
            return refusal("QT_FONT_DPI", value,
                           QStringLiteral("a whole number from %1 to %2").arg(int(SmallestScaleFactor * DotsPerInchAtOne)).arg(int(LargestScaleFactor * DotsPerInchAtOne)));
    }
    return {};
}
