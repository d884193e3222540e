#pragma once

#include <QByteArray>
#include <QString>

// Text in the user's own encoding: the character set of the locale in force (LC_CTYPE),
// such as KOI8-R or ISO-8859-1, which Qt would read as UTF-8 whatever the locale says.
// What the system says (strerror) is decoded from it; what the game prints is encoded in
// it, a character the set lacks shown as the nearest it has, or '?'.
QString fromLocaleEncoding(const char* text);
QByteArray toLocaleEncoding(const QString& text);
