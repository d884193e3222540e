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
    return "pilemo: " + toLocaleEncoding(escapedForMessage(message)) + '\n';
}

void printErrorLine(const QString& message)
{
    std::fputs(errorLine(message).constData(), stderr);
    std::fflush(stderr);
}

void reportFatalError(const QString& message)
{
    printErrorLine(message);
    if (displayIsInteractive())
        QMessageBox::critical(nullptr, QStringLiteral("Pilemo"), escapedForMessage(message));
}
