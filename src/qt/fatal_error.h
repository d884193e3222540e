#pragma once

#include <QString>

// The bytes of the line "pilemo: message\n", in the locale's encoding, with every control
// character and undecodable byte escaped. Needs no application object.
QByteArray errorLine(const QString& message);

// Writes errorLine() on standard error.
void printErrorLine(const QString& message);

// Reports an error that ends the game: one line on standard error, with every control
// character and undecodable byte escaped, and, when a person can see the display, a
// message box. A headless run never waits on a dialog.
void reportFatalError(const QString& message);
