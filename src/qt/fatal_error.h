#pragma once

#include <QString>

// One line "pilemo: message" on standard error, in the locale's encoding, with every
// control character and undecodable byte escaped. Needs no application object.
void printErrorLine(const QString& message);

// Reports an error that ends the game: one line on standard error, with every control
// character and undecodable byte escaped, and, when a person can see the display, a
// message box. A headless run never waits on a dialog.
void reportFatalError(const QString& message);
