#include "x_desktop.h"

#include "x_session.h"

#include <QRegularExpression>

namespace XDesktop {

void addTo(QProcessEnvironment& env, const XSession& x)
{
    env.insert(QStringLiteral("DISPLAY"), x.environment().value(QStringLiteral("DISPLAY")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("x11"));
}

QImage screenshot(const XSession& x)
{
    QProcess import;
    import.setProcessEnvironment(x.environment());
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(10000) || import.exitStatus() != QProcess::NormalExit || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

bool click(const XSession& x, QPoint at)
{
    return x.query(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                               QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

bool press(const XSession& x, const QList<Key>& keys)
{
    QStringList args;
    for (const Key& key : keys)
        args << QStringLiteral("keydown") << QString::fromLatin1(key.keysym);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        args << QStringLiteral("keyup") << QString::fromLatin1(key->keysym);
    return x.query(QStringLiteral("xdotool"), args).has_value();
}

std::optional<QRect> frameOf(const XSession& x, const QString& title)
{
    const auto found = x.windows(QStringLiteral("^%1$").arg(QRegularExpression::escape(title)));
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
        = client.match(x.query(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).value_or(QString()));
    const QRegularExpressionMatch around = borders.match(
        x.query(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")}).value_or(QString()));
    if (!inside.hasMatch() || !around.hasMatch())
        return std::nullopt;
    auto number = [](const QRegularExpressionMatch& match, int field) { return match.captured(field).toInt(); };
    return QRect(number(inside, 1), number(inside, 2), number(inside, 3), number(inside, 4))
        .adjusted(-number(around, 1), -number(around, 3), number(around, 2), number(around, 4));
}

} // namespace XDesktop
