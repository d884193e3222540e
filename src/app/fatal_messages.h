#pragma once

// Makes every fatal error end the game as its own errors do, before any window system is
// touched: one line "pilemo: ..." on standard error and status 1, through _exit, so no
// abort and no core. Covers Qt's fatal messages (a display that cannot be reached, a
// platform plugin that is missing or cannot load, any other qFatal) and an exception that
// leaves the event loop, such as memory running out. Qt's other messages go where they
// went before.
void endFatalErrorsCleanly();
