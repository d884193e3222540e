/*
 * Runs a private Xvfb server and asks about its windows by starting command-line tools against it;
 * the same code holds the polling loop and the process wrapper that tests build on. Window calls
 * other than the screenshot go through runTool, where query() keeps a failed tool apart from an
 * empty answer and run() does not. waitUntil() is the loop under the timed waits for windows and
 * under TestProcess::waitWhileRunning(), which also stops once the program has ended.
 */
#include "x_session.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

XSession::XSession(int depth, QSize screen)
{
    // -displayfd 1: the server picks a free display and prints its number when ready.
    // -noreset: by default the server resets whenever its last client leaves, and drops
    // a client that connects meanwhile.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                           QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("%1x%2x%3").arg(screen.width()).arg(screen.height()).arg(depth),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // The server's line "99" becomes the display ":99". If the server does not start or prints
    // nothing in time, display_ stays empty.
    if (server_.waitForStarted(5000) && server_.waitForReadyRead(10000))
        display_ = u':' + QString::fromLatin1(server_.readLine().trimmed());
}

XSession::~XSession()
{
    server_.terminate();
    if (!server_.waitForFinished(3000))
        server_.kill();
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // A Qt platform chosen for the test run itself must not carry over to the programs under test.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

namespace {

// A tool's run: whether it ended by itself in time, its status and what it printed.
struct ToolRun {
    bool ended = false;
    int status = -1;
    QString out;
    QString errors;
};

ToolRun runTool(const QProcessEnvironment& env, const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    ToolRun result;
    // False when the tool could not start, was still running after ten seconds or died of a
    // signal; the status means something only when this is true.
    result.ended = tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit;
    result.status = tool.exitCode();
    result.out = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    result.errors = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    return result;
}

} // namespace

QString XSession::run(const QString& program, const QStringList& args) const
{
    // A failure looks the same as a tool that printed nothing, so this suits actions whose effect
    // the test checks in another way.
    return runTool(environment(), program, args).out;
}

std::optional<QString> XSession::query(const QString& program, const QStringList& args) const
{
    const ToolRun result = runTool(environment(), program, args);
    if (!result.ended || result.status != 0)
        return std::nullopt;
    return result.out;
}

std::optional<QList<unsigned long>> XSession::windows(const QString& pattern) const
{
    const ToolRun found = runTool(environment(), QStringLiteral("xdotool"),
                                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
    // A search that finds nothing ends with status 1 and prints nothing at all.
    const bool none = found.status == 1 && found.out.isEmpty() && found.errors.isEmpty();
    // Nothing found is a valid answer, an empty list; a tool that broke down gives nullopt, so
    // callers can tell the two apart.
    if (!found.ended || (found.status != 0 && !none))
        return std::nullopt;
    QList<unsigned long> ids;
    for (const QString& line : found.out.split(u'\n', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        // toULong gives 0 for a line that is no number, so one such line voids the whole answer
        // instead of passing on a false window id.
        ids << line.toULong(&isNumber);
        if (!isNumber)
            return std::nullopt;
    }
    return ids;
}

bool XSession::noWindow(const QString& pattern) const
{
    const auto found = windows(pattern);
    // A failed search is no proof that the window is absent, so it gives false too.
    return found && found->isEmpty();
}

unsigned long XSession::waitForWindow(const QString& pattern, std::chrono::milliseconds timeout,
                                      const std::function<bool(unsigned long)>& test) const
{
    unsigned long window = 0;
    waitUntil([&] {
        // A failed search counts as no windows yet and is repeated. The first id that passes the
        // test wins, and without a test the first id found; 0, which is no window's id in X, means
        // the time ran out.
        for (unsigned long id : windows(pattern).value_or(QList<unsigned long>())) {
            if (!test || test(id)) {
                window = id;
                return true;
            }
        }
        return false;
    }, timeout);
    return window;
}

unsigned long XSession::waitForWindow(TestProcess& program, const QString& pattern, std::chrono::milliseconds timeout,
                                      const std::function<bool(unsigned long)>& test) const
{
    unsigned long window = 0;
    // The inner wait gets no time of its own, so control returns after a search and the outer loop
    // can notice that the program has ended, instead of waiting out the full timeout.
    program.waitWhileRunning([&] { return (window = waitForWindow(pattern, std::chrono::milliseconds(0), test)) != 0; }, timeout);
    return window;
}

bool XSession::isDialog(unsigned long window) const
{
    const auto properties = query(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                            QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("WM_TRANSIENT_FOR")});
    // Either sign is enough. The type in parentheses matters: xprop repeats the property's name
    // even when it is not set, but prints "(WINDOW)" only with a value. A window that has gone
    // fails the query and is no dialog.
    return properties && (properties->contains(QStringLiteral("_NET_WM_WINDOW_TYPE_DIALOG"))
                          || properties->contains(QStringLiteral("WM_TRANSIENT_FOR(WINDOW)")));
}

std::optional<QRect> XSession::windowGeometry(unsigned long window) const
{
    // The position and the size stand on separate lines, so the dot must match line breaks too.
    // "Position: 10,-5" and "Geometry: 300x200" give QRect(10, -5, 300, 200).
    static const QRegularExpression geometry(QStringLiteral("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const auto answer = query(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(window)});
    const QRegularExpressionMatch match = geometry.match(answer.value_or(QString()));
    if (!match.hasMatch())
        return std::nullopt;
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt());
}

std::optional<QSize> XSession::windowSize(unsigned long window) const
{
    const auto geometry = windowGeometry(window);
    return geometry ? std::optional(geometry->size()) : std::nullopt;
}

std::optional<QPoint> XSession::windowPosition(unsigned long window) const
{
    const auto geometry = windowGeometry(window);
    return geometry ? std::optional(geometry->topLeft()) : std::nullopt;
}

void XSession::moveWindow(unsigned long window, QPoint to) const
{
    // With --sync xdotool returns only after the window has moved, so a following question sees
    // the new place; runTool's ten seconds bound that wait.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(window),
                                    QString::number(to.x()), QString::number(to.y())});
}

QImage XSession::screenshot(unsigned long window) const
{
    QProcess import;
    import.setProcessEnvironment(environment());
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QString::number(window), QStringLiteral("png:-")});
    // Any failure, such as a window that closed meanwhile, gives a null image.
    if (!import.waitForFinished(10000) || import.exitStatus() != QProcess::NormalExit || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void XSession::click(unsigned long window, QPoint at) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                                    QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void XSession::key(unsigned long window, const QString& keysym) const
{
    // The key goes to whichever window has the focus, so the focus must have arrived first, which
    // --sync waits for.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window),
                                    QStringLiteral("key"), keysym});
    releaseKey(keysym);
}

void XSession::answerDialogs(const QString& pattern) const
{
    // The list is taken once, so a dialog that opens in reply to one of these answers is left for
    // another call.
    for (unsigned long window : windows(pattern).value_or(QList<unsigned long>())) {
        if (!isDialog(window))
            continue;
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), QString::number(window),
                                        QStringLiteral("Return")});
        releaseKey(QStringLiteral("Return"));
    }
}

void XSession::releaseKey(const QString& keysym) const
{
    // xdotool presses a key through the server itself when its window has the focus, and
    // gives up between press and release when that window closes at the press. The key
    // then stays down, and the server repeats it into whatever window takes the focus
    // next. Releasing a key that is up does nothing.
    run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), keysym});
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tried before the clock is read, so it runs at least once even with a
    // timeout of 0. The time is checked only between tries, so a slow condition can overrun it.
    // The sleep runs no event loop.
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QThread::msleep(50);
    }
    return true;
}

TestProcess::~TestProcess()
{
    // A program still running is killed and then waited for, so that it does not outlive its test.
    if (!hasEnded()) {
        kill();
        waitForFinished(3000);
    }
}

void TestProcess::start(const QString& program, const QStringList& arguments)
{
    // errors_ gathers over a whole run, so a restart must empty it or the new run would show the
    // old one's messages.
    errors_.clear();
    QProcess::start(program, arguments);
}

bool TestProcess::hasEnded()
{
    // Without an event loop only a wait notices the end and reads what is left in the pipes.
    if (state() != QProcess::NotRunning)
        waitForFinished(0);
    return state() == QProcess::NotRunning;
}

int TestProcess::endsWithin(std::chrono::milliseconds timeout)
{
    if (state() != QProcess::NotRunning)
        waitForFinished(int(timeout.count()));
    // -1 stands both for a program still running, which is left alone here, and for one that died
    // of a signal. An exit status on Linux lies between 0 and 255, so the two meanings do not
    // collide.
    if (state() != QProcess::NotRunning || exitStatus() != QProcess::NormalExit)
        return -1;
    return exitCode();
}

QByteArray TestProcess::errors()
{
    // Reading empties QProcess's buffer, so the text is added up here and each call returns
    // everything since the start.
    errors_ += readAllStandardError();
    return errors_;
}

std::string TestProcess::fate()
{
    // This comes first because it also collects the last output and the exit status that the lines
    // below use.
    const bool ended = hasEnded();
    QString how = QStringLiteral("the program still runs");
    if (ended && exitStatus() == QProcess::NormalExit)
        how = QStringLiteral("the program ended by itself with status %1").arg(exitCode());
    else if (ended)
        how = QStringLiteral("the program died of a signal");
    return (how + QStringLiteral(", having written on standard error: ") + QString::fromLocal8Bit(errors())).toStdString();
}

bool TestProcess::waitWhileRunning(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    bool ended = false;
    // The condition goes first, so when it holds the answer is true even if the program has just
    // ended. A program that ends without it gives stopped and ended both true, hence false; a
    // timeout leaves stopped false.
    const bool stopped = waitUntil([&] { return condition() || (ended = hasEnded()); }, timeout);
    return stopped && !ended;
}
