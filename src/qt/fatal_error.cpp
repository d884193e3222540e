/*
 * Puts an error on standard error first and then, unless the platform is offscreen or minimal,
 * into a modal box.
 */
#include "fatal_error.h"

#include "core/asset_dir.h"
#include "core/locale_text.h"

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

void printErrorLine(const QString& message)
{
    std::fprintf(stderr, "pilemo: %s\n", toLocaleEncoding(escapedForMessage(message)).constData());
    std::fflush(stderr);
}

void reportFatalError(const QString& message)
{
    printErrorLine(message);
    // The box blocks until it is dismissed, so the line has to be out before.
    if (displayIsInteractive())
        QMessageBox::critical(nullptr, QStringLiteral("Pilemo"), escapedForMessage(message));
}
