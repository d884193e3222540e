#include "isolated_environment.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

IsolatedEnvironment::IsolatedEnvironment()
{
    // A bus's activated services read these too: the accessibility registry, given an
    // outer DISPLAY, takes its bus from that X server's root window, where another
    // test's launcher may have put its own.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
                             "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE", "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE",
                             "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "XDG_CONFIG_HOME",
                             "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        unsetenv(name);
    const QString home = folder_.filePath(QStringLiteral("home"));
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    if (!folder_.isValid() || !QDir().mkpath(home) || !QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        std::fputs("cannot make the tests' own home and runtime folders\n", stderr);
        std::exit(1);
    }
    setenv("HOME", QFile::encodeName(home).constData(), 1);
    setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime).constData(), 1);
}
