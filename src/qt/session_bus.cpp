#include "session_bus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

namespace {

// The D-Bus library itself looks for the user's bus here when no address is set.
bool runtimeFolderHasABus()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

void keepFromStartingASessionBus()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") || runtimeFolderHasABus())
        return;
    // No transport has this name: the library fails to connect, and launches nothing.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}
