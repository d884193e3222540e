#include "fatal_error.h"

#include "core/asset_dir.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace {

bool displayIsInteractive()
{
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

} // namespace

void reportFatalError(const QString& message)
{
    const QString line = escapedForMessage(message);
    std::fprintf(stderr, "pilemo: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
    if (displayIsInteractive())
        QMessageBox::critical(nullptr, QStringLiteral("Pilemo"), line);
}
