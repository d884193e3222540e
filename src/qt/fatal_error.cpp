#include "fatal_error.h"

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
    std::fprintf(stderr, "pilemo: %s\n", qPrintable(QString(message).replace(u'\n', QStringLiteral("; "))));
    std::fflush(stderr);
    if (displayIsInteractive())
        QMessageBox::critical(nullptr, QStringLiteral("Pilemo"), message);
}
