#pragma once

#include <QByteArray>
#include <QString>

// The picture folder for a program living in programFolder: "../share/games/pilemo/"
// from there, worked out on the text alone (the folder is a real path, so its parent is
// the text cut back to its last '/'). "/usr/games" gives "/usr/share/games/pilemo/",
// "/opt/pilemo/bin" gives "/opt/pilemo/share/games/pilemo/", "/" gives
// "/share/games/pilemo/"; a trailing '/' changes nothing.
QString assetDirFor(const QString& programFolder);

// A file name's bytes as text that keeps them exactly: valid UTF-8 is decoded, and every
// other byte b becomes the lone surrogate U+DC00 + b, so fileNameBytes() gives the bytes back.
QString fileNameText(const QByteArray& bytes);
QByteArray fileNameBytes(const QString& text);

// The text on one line and exact: control characters, the backslash and every byte kept
// by fileNameText() that is not UTF-8 are written as escapes ("\n", "\\", "\xff").
QString escapedForMessage(const QString& text);
