#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

// Installs the game's translation for the locale's languages and keeps it installed
// while the returned translator lives. The first of the locale's languages that is
// Russian or has a translation of its own decides; a locale with neither plays in
// English. None is returned for Russian, C and POSIX, which keep the Russian source
// texts.
std::unique_ptr<QTranslator> installTranslation(const QLocale& locale);
