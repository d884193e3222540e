/*
 * Sets an alarm whose handler prints a prepared line and ends the process unless answered() comes
 * first. The handler is given no object, so it finds the line through two file-wide variables.
 * They hold one line, so only one watch may run at a time.
 */
#include "display_watch.h"

#include "core/ending_lines.h"
#include "qt/fatal_error.h"

#include <unistd.h>

namespace {

const char* lineBytes = nullptr;
size_t lineSize = 0;

// Only what is safe in a signal handler: the prepared bytes, then the end.
void ring(int)
{
    size_t written = 0;
    // write() may take only part of the line, so the rest is tried again.
    while (written < lineSize) {
        const ssize_t n = ::write(STDERR_FILENO, lineBytes + written, lineSize - written);
        if (n <= 0)
            break;
        written += size_t(n);
    }
    ::_exit(1);
}

} // namespace

DisplayWatch::DisplayWatch(const QString& display, std::chrono::seconds limit)
    : line_(errorLine(cannotStart(QStringLiteral("the display %1 did not answer within %2 s.").arg(display).arg(limit.count()))))
{
    lineBytes = line_.constData();
    lineSize = size_t(line_.size());
    struct sigaction action {};
    action.sa_handler = &ring;
    sigemptyset(&action.sa_mask);
    set_ = ::sigaction(SIGALRM, &action, &before_) == 0;
    if (set_)
        ::alarm(unsigned(limit.count()));
}

DisplayWatch::~DisplayWatch()
{
    answered();
}

void DisplayWatch::answered()
{
    if (!set_)
        return;
    ::alarm(0);
    ::sigaction(SIGALRM, &before_, nullptr);
    // The destructor calls this again; without the reset it would cancel an alarm set since by
    // other code.
    set_ = false;
}
