#include "x_session.h"

#include <QElapsedTimer>
#include <QThread>

XSession::XSession()
{
    // -displayfd 1: the server picks a free display and prints its number when ready.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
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
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

QString XSession::run(const QString& program, const QStringList& args) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    tool.start(program, args);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

QList<unsigned long> XSession::windows(const QString& pattern) const
{
    const QString found = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                          QStringLiteral("--name"), pattern});
    QList<unsigned long> ids;
    for (const QString& line : found.split(u'\n', Qt::SkipEmptyParts))
        ids << line.toULong();
    return ids;
}

unsigned long XSession::waitForWindow(const QString& pattern, std::chrono::milliseconds timeout,
                                      const std::function<bool(unsigned long)>& test) const
{
    unsigned long window = 0;
    waitUntil([&] {
        for (unsigned long id : windows(pattern)) {
            if (!test || test(id)) {
                window = id;
                return true;
            }
        }
        return false;
    }, timeout);
    return window;
}

QSize XSession::windowSize(unsigned long window) const
{
    const QString geometry = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(window)});
    const QString size = geometry.section(QStringLiteral("Geometry: "), 1).trimmed();
    return {size.section(u'x', 0, 0).toInt(), size.section(u'x', 1, 1).toInt()};
}

QPoint XSession::windowPosition(unsigned long window) const
{
    const QString geometry = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QString::number(window)});
    const QString position = geometry.section(QStringLiteral("Position: "), 1).section(u' ', 0, 0);
    return {position.section(u',', 0, 0).toInt(), position.section(u',', 1, 1).toInt()};
}

void XSession::moveWindow(unsigned long window, QPoint to) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(window),
                                    QString::number(to.x()), QString::number(to.y())});
}

QImage XSession::screenshot(unsigned long window) const
{
    QProcess import;
    import.setProcessEnvironment(environment());
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QString::number(window), QStringLiteral("png:-")});
    import.waitForFinished(10000);
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void XSession::click(unsigned long window, QPoint at) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                                    QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void XSession::key(unsigned long window, const QString& keysym) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window),
                                    QStringLiteral("key"), keysym});
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QThread::msleep(50);
    }
    return true;
}

TestProcess::~TestProcess()
{
    if (state() != QProcess::NotRunning) {
        kill();
        waitForFinished(3000);
    }
}
