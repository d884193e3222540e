/*
 * Sends a fatal message to standard error first, then to a dialog, escaping it separately for
 * each.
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

QByteArray errorLine(const QString& message)
{
    // The newline is added after escaping, so it stays a real line end.
    return "pilemo: " + toLocaleEncoding(escapedForMessage(message)) + '\n';
}

void printErrorLine(const QString& message)
{
    const QByteArray line = errorLine(message);
    // Its exact bytes, a NUL among them included.
    std::fprintf(stderr, "%.*s", int(line.size()), line.constData());
    std::fflush(stderr);
}

void reportFatalError(const QString& message)
{
    // Comes first because the dialog blocks until it is dismissed.
    printErrorLine(message);
    if (displayIsInteractive())
        QMessageBox::critical(nullptr, QStringLiteral("Pilemo"), escapedForMessage(message));
}
