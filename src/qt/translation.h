#pragma once

#include <QLocale>
#include <QTranslator>

#include <memory>

// Installs the game's translation for the locale's languages and keeps it installed
// while the returned translator lives. None is returned for a locale the game has no
// translation for, so Russian, C and POSIX keep the Russian source texts.
std::unique_ptr<QTranslator> installTranslation(const QLocale& locale);
