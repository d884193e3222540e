#pragma once

// Without a session bus, Qt's accessibility bridge asks the D-Bus library for one, and
// the library starts a bus daemon of its own that outlives the game. Called before the
// application object exists: when no session bus address is set and the user's runtime
// folder holds no bus socket, sets an address that connects nowhere, so nothing is
// started. A desktop session's bus is left as it is, and with it accessibility.
void keepFromStartingASessionBus();
