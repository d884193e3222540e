#pragma once

#include <QString>

// The picture folder for a program living in programFolder: that text cut back to,
// and including, its last '/'. "/games/pet" gives "/games/", "/" stays "/"; a text
// without any '/' gives an empty folder (pictures are then read relative to the
// working directory).
QString assetDirFor(const QString& programFolder);
