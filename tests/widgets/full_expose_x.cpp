/*
 * Runs xrefresh and waits until the window itself has received an expose, failing the test if
 * either step takes over ten seconds.
 */
#include "full_expose.h"

#include <QEvent>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct ExposeCount : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        exposes += event->type() == QEvent::Expose;
        return false;
    }
    int exposes = 0;
};

} // namespace

void fullExpose(QWidget& window)
{
    ExposeCount count;
    // Expose events go to the QWindow, not the widget, so the filter sits there, in place before
    // xrefresh starts.
    window.windowHandle()->installEventFilter(&count);
    QProcess refresh;
    refresh.start(QStringLiteral("xrefresh"), {});
    ASSERT_TRUE(refresh.waitForFinished(10000) && refresh.exitCode() == 0) << "xrefresh did not run";
    ASSERT_TRUE(QTest::qWaitFor([&] { return count.exposes > 0; }, 10000)) << "no expose came after xrefresh";
}
