#pragma once

#include <QString>

// Qt's switches for the size of everything on screen, read before any window opens:
// QT_SCALE_FACTOR, each factor of QT_SCREEN_SCALE_FACTORS (a factor, or name=factor, per
// screen, split by ';') and QT_FONT_DPI. A factor must be a number from 0.5 to 8 and the
// dots per inch a whole number from 48 to 768 (the same range, at 96 dots per inch to one):
// smaller, the 32-pixel pictures and the captions cannot be told apart; larger, the window
// outgrows the largest screens. Gives one line naming the switch, its value and the range,
// or nothing when all of them are unset or in range.
QString displayScaleProblem();

inline constexpr double SmallestScaleFactor = 0.5;
inline constexpr double LargestScaleFactor = 8;
