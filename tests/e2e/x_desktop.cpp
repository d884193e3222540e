/*
 * Puts a window manager on an X server that the test already runs, and drives it with X
 * command-line tools. The constructor brings up the bus, then the manager, and reports the session
 * started only when both hold. Screenshots, clicks, keys and window places then go through the
 * XSession's environment and queries, so a tool that fails gives an empty or false answer.
 */
#include "x_desktop.h"

#include "x_session.h"

#include <QRegularExpression>

using namespace std::chrono_literals;

XDesktopSession::XDesktopSession(const XSession& x, const WindowManager& manager) : x_(x), desktop_(manager.desktop)
{
    // The bus comes first, as the manager's readiness is judged by the name it takes there.
    if (startBus() && startWindowManager(manager))
        started();
}

bool XDesktopSession::startWindowManager(const WindowManager& manager)
{
    QProcessEnvironment env = baseEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x_.environment().value(QStringLiteral("DISPLAY")));
    startServer(manager.program, manager.program, manager.args, env);
    const bool holds = waitForName(manager.busName, 20s) && waitWhileServing([&] {
        // xprop prints "window id" only when the property is set; a failed query becomes an empty
        // string and is tried again until the time is up.
        return x_.query(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .value_or(QString())
            .contains(QStringLiteral("window id"));
    }, 10s);
    if (!holds)
        failedAt(manager.program + QStringLiteral(" did not take the X screen"));
    return holds;
}

void XDesktopSession::addTo(QProcessEnvironment& env) const
{
    // Only the display is taken from the X session; the other variables make a program see an X11
    // session of the chosen desktop.
    env.insert(QStringLiteral("DISPLAY"), x_.environment().value(QStringLiteral("DISPLAY")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop_);
}

QImage XDesktopSession::screenshot()
{
    QProcess import;
    import.setProcessEnvironment(x_.environment());
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(10000) || import.exitStatus() != QProcess::NormalExit || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

bool XDesktopSession::click(QPoint at)
{
    // Without a --window option xdotool takes the point in screen coordinates, unlike
    // XSession::click, which counts from a window's corner.
    return x_.query(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                               QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

bool XDesktopSession::press(const QList<Key>& keys)
{
    QStringList args;
    for (const Key& key : keys)
        args << QStringLiteral("keydown") << QString::fromLatin1(key.keysym);
    // Keys are released in the reverse order, so modifiers stay down around the key they modify:
    // Control and q give keydown Control, keydown q, keyup q, keyup Control, all in one xdotool
    // run.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        args << QStringLiteral("keyup") << QString::fromLatin1(key->keysym);
    return x_.query(QStringLiteral("xdotool"), args).has_value();
}

std::optional<QRect> XDesktopSession::frameOf(const QString& title)
{
    // The title is escaped and anchored, so it has to match whole, and a dot in it is just a dot.
    // Two windows of the same title give no answer rather than a guess.
    const auto found = x_.windows(QStringLiteral("^%1$").arg(QRegularExpression::escape(title)));
    if (!found || found->size() != 1)
        return std::nullopt;
    const QString window = QString::number(found->first());
    // xwininfo tells where the client stands on the screen inside its frame.
    static const QRegularExpression client(QStringLiteral("Absolute upper-left X: +(-?\\d+).*Absolute upper-left Y: +(-?\\d+)"
                                                          ".*Width: (\\d+).*Height: (\\d+)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    // The frame's borders around the client: left, right, top and bottom.
    static const QRegularExpression borders(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const QRegularExpressionMatch inside
        = client.match(x_.query(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).value_or(QString()));
    const QRegularExpressionMatch around = borders.match(
        x_.query(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}).value_or(QString()));
    if (!inside.hasMatch() || !around.hasMatch())
        return std::nullopt;
    auto number = [](const QRegularExpressionMatch& match, int field) { return match.captured(field).toInt(); };
    // The extents come as left, right, top, bottom, but adjusted() takes left, top, right, bottom,
    // hence fields 1, 3, 2, 4. A client of 200x150 at 100,80 with borders 4, 4, 24, 4 gives a
    // frame of 208x178 at 96,56.
    return QRect(number(inside, 1), number(inside, 2), number(inside, 3), number(inside, 4))
        .adjusted(-number(around, 1), -number(around, 3), number(around, 2), number(around, 4));
}
