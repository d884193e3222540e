/*
 * Checks three environment variables in turn and words a refusal for the first bad one, so a
 * second bad value shows only after the first is corrected. The values are judged as text, before
 * Qt acts on them, and an empty variable counts as unset.
 */
#include "display_scale.h"

#include <QStringList>
#include <QtGlobal>

#include <cmath>

namespace {

constexpr double SmallestFactor = SmallestScaleFactor;
constexpr double LargestFactor = LargestScaleFactor;
constexpr int DotsPerInchAtOne = 96;

bool sensibleFactor(const QString& text)
{
    bool isNumber = false;
    const double factor = text.trimmed().toDouble(&isNumber);
    return isNumber && std::isfinite(factor) && factor >= SmallestFactor && factor <= LargestFactor;
}

bool sensibleDotsPerInch(const QString& text)
{
    bool isNumber = false;
    const int dpi = text.trimmed().toInt(&isNumber);
    // Both ends pass, 48 and 768; "96.5" has already failed in toInt().
    return isNumber && dpi >= SmallestFactor * DotsPerInchAtOne && dpi <= LargestFactor * DotsPerInchAtOne;
}

QString refusal(const char* name, const QString& value, const QString& range)
{
    // One arg() call fills all three places together, so a "%1" typed inside the value stays as it
    // is.
    return QStringLiteral("Pilemo cannot start: %1=%2 makes no sense; give %3, or leave it unset.")
        .arg(QLatin1String(name), value, range);
}

} // namespace

QString displayScaleProblem()
{
    const QString factorRange = QStringLiteral("a factor from %1 to %2").arg(SmallestFactor).arg(LargestFactor);
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        const QString value = qEnvironmentVariable("QT_SCALE_FACTOR");
        if (!sensibleFactor(value))
            return refusal("QT_SCALE_FACTOR", value, factorRange);
    }
    const QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    for (const QString& screen : screens.split(u';', Qt::SkipEmptyParts)) {
        // Takes what follows the last '=': "HDMI-1=1.5" gives "1.5", and a plain "1.5" comes back
        // whole.
        if (!sensibleFactor(screen.section(u'=', -1)))
            return refusal("QT_SCREEN_SCALE_FACTORS", screens, factorRange + QStringLiteral(" for each screen"));
    }
    if (!qEnvironmentVariableIsEmpty("QT_FONT_DPI")) {
        const QString value = qEnvironmentVariable("QT_FONT_DPI");
        if (!sensibleDotsPerInch(value))
            return refusal("QT_FONT_DPI", value,
                           QStringLiteral("a whole number from %1 to %2").arg(int(SmallestFactor * DotsPerInchAtOne)).arg(int(LargestFactor * DotsPerInchAtOne)));
    }
    return {};
}
