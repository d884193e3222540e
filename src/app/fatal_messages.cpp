/*
 * Brings Qt's fatal messages and std::terminate to the same endWith(), which prints one line and
 * leaves the process.
 */
#include "fatal_messages.h"

#include "core/ending_lines.h"
#include "core/locale_text.h"
#include "qt/fatal_error.h"

#include <QStringList>
#include <QtGlobal>

#include <exception>
#include <new>
#include <unistd.h>

namespace {

QtMessageHandler qtsOwnHandler = nullptr;

[[noreturn]] void endWith(const QString& reason)
{
    // Qt's reasons run over several lines; the game's own take one.
    printErrorLine(stopped(reason.split(u'\n', Qt::SkipEmptyParts).join(u' ').simplified()));
    ::_exit(1);
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        endWith(message);
    qtsOwnHandler(type, context, message);
}

[[noreturn]] void endOnUncaughtException()
{
    // Rethrowing shows the exception's type; std::bad_alloc is caught before its base
    // std::exception, which would otherwise take it.
    try {
        if (const std::exception_ptr thrown = std::current_exception())
            std::rethrow_exception(thrown);
        // Reached when std::terminate was called with no exception being handled.
        endWith(QStringLiteral("it was ended from within"));
    } catch (const std::bad_alloc&) {
        endWith(QStringLiteral("out of memory"));
    } catch (const std::exception& error) {
        endWith(fromLocaleEncoding(error.what()));
    } catch (...) {
        endWith(QStringLiteral("an unknown error"));
    }
}

} // namespace

void endFatalErrorsCleanly()
{
    // To be run once: a second call would store handleMessage as qtsOwnHandler, and it would then
    // call itself without end.
    qtsOwnHandler = qInstallMessageHandler(&handleMessage);
    std::set_terminate(&endOnUncaughtException);
}
