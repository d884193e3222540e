/*
 * Works out from the arguments and the environment which platform Qt is to start, and from that
 * platform's name which display it opens.
 */
#include "display_target.h"

#include <QtGlobal>

#include <cstring>

namespace {

QString forcedPlatform(int argc, char* argv[])
{
    QString platform;
    // The last switch wins, and one with no word after it is passed over, since i + 1 < argc keeps
    // argv[++i] inside the arguments.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            platform = QString::fromLocal8Bit(argv[++i]);
    }
    return platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
}

} // namespace

DisplayTarget displayTarget(int argc, char* argv[])
{
    const QString platform = forcedPlatform(argc, argv);
    return {platform, displayOf(platform)};
}

QString displayOf(const QString& platform)
{
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (platform.startsWith(u"wayland"))
        return wayland.isEmpty() ? QStringLiteral("wayland-0") : wayland;
    const QString x = qEnvironmentVariable("DISPLAY");
    return x.isEmpty() ? wayland : x;
}
