/*
 * Runs a private D-Bus session bus and reads applications' accessibility trees and events through
 * it. The constructor starts the daemon and keeps its address, addTo passes that address to a
 * program, and accessibilityBus uses it to find and join the separate accessibility bus on first
 * need. Queries go through that connection as blocking calls, and the tree walks are built from
 * children, role and name. Events take another path: listen registers the kinds and connects the
 * ear, which gathers signals until heard returns them.
 */
#include "at_spi.h"
#include "x_session.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

using namespace std::chrono_literals;

namespace {

const QString Accessible = QStringLiteral("org.a11y.atspi.Accessible");

// Blocks for at most 5 seconds. A failure comes back as a message of another type than
// ReplyMessage, so callers that must tell failure from an empty answer check the type.
QDBusMessage call(QDBusConnection bus, const AtSpiSession::Node& node, const QString& interface, const QString& method,
                  const QVariantList& args = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, 5000);
}

} // namespace

AtSpiSession::AtSpiSession()
{
    // The accessibility bus puts its socket in the runtime folder: one of its own, so that
    // tests running side by side each reach their own bus.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    // Has to come before start, since a running process no longer takes a new environment.
    bus_.setProcessEnvironment(env);
    bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                               QStringLiteral("--print-address=1")});
    // The daemon prints its address as one line on standard output. If it does not start or stays
    // mute, address_ remains empty and ready() is false.
    if (bus_.waitForStarted(5000) && bus_.waitForReadyRead(10000))
        address_ = QString::fromUtf8(bus_.readLine().trimmed());
}

AtSpiSession::~AtSpiSession()
{
    // Qt keeps named connections for the whole process, so without this a later session in the
    // same process would be handed the old connection under the same name.
    QDBusConnection::disconnectFromBus(QStringLiteral("pilemo-a11y"));
    QDBusConnection::disconnectFromBus(QStringLiteral("pilemo-session"));
    // The accessibility bus and its registry end with the session bus they were started on.
    bus_.terminate();
    // Asks politely first and forces the end only after 3 seconds.
    if (!bus_.waitForFinished(3000))
        bus_.kill();
}

void AtSpiSession::addTo(QProcessEnvironment& env) const
{
    // Meaningful only once ready() is true; before that the address is empty.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
}

QDBusConnection AtSpiSession::accessibilityBus()
{
    // The address is asked for once, over the session bus. Later calls skip this and get the open
    // connection back by its name.
    if (accessibilityAddress_.isEmpty()) {
        QDBusConnection session = QDBusConnection::connectToBus(address_, QStringLiteral("pilemo-session"));
        const QDBusMessage reply = call(session, {QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus")},
                                        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        accessibilityAddress_ = reply.arguments().value(0).toString();
    }
    QDBusConnection bus = QDBusConnection::connectToBus(accessibilityAddress_, QStringLiteral("pilemo-a11y"));
    // A bus not reached yet is asked for again next time, not kept as the answer.
    if (!bus.isConnected()) {
        // Both must go: connectToBus returns an existing connection of that name without trying
        // again, and a kept address would skip the question to the session bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("pilemo-a11y"));
        accessibilityAddress_.clear();
    }
    return bus;
}

QVariant AtSpiSession::property(const Node& node, const QString& interface, const QString& name)
{
    const QDBusMessage reply = call(accessibilityBus(), node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    // Get wraps its answer in a variant, which is unwrapped here. A failed call yields an invalid
    // QVariant, which callers see as an empty string or 0.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

std::optional<AtSpiSession::Node> AtSpiSession::application(const QString& appName)
{
    const Node registry{QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/accessible/root")};
    for (const Node& app : children(registry)) {
        // An application can be registered before it has a window, so one without children is
        // passed over. Callers can simply ask again.
        if (name(app) == appName && !children(app).isEmpty())
            return app;
    }
    return std::nullopt;
}

QList<AtSpiSession::Node> AtSpiSession::children(const Node& node)
{
    const QDBusMessage reply = call(accessibilityBus(), node, Accessible, QStringLiteral("GetChildren"));
    QList<Node> nodes;
    // A failed query looks the same as a node without children, so a tree walk just stops at a
    // node that has gone.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return nodes;
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    // The reply is an array of (service, path) pairs and must be read in exactly this order, each
    // structure opened and closed.
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        nodes.append({service, path.path()});
    }
    list.endArray();
    return nodes;
}

QString AtSpiSession::name(const Node& node)
{
    return property(node, Accessible, QStringLiteral("Name")).toString();
}

QString AtSpiSession::role(const Node& node)
{
    return call(accessibilityBus(), node, Accessible, QStringLiteral("GetRoleName")).arguments().value(0).toString();
}

double AtSpiSession::value(const Node& node)
{
    return property(node, QStringLiteral("org.a11y.atspi.Value"), QStringLiteral("CurrentValue")).toDouble();
}

bool AtSpiSession::act(const Node& node, const QString& action)
{
    const QString actions = QStringLiteral("org.a11y.atspi.Action");
    // A node without the action interface gives 0 here, so the loop is skipped and the result is
    // false.
    const int count = property(node, actions, QStringLiteral("NActions")).toInt();
    for (int i = 0; i < count; ++i) {
        const QDBusMessage named = call(accessibilityBus(), node, actions, QStringLiteral("GetName"), {i});
        // The index found by name is what DoAction takes. "press" matches "Press", and the result
        // is the application's own answer, which can be false too.
        if (named.arguments().value(0).toString().compare(action, Qt::CaseInsensitive) == 0)
            return call(accessibilityBus(), node, actions, QStringLiteral("DoAction"), {i}).arguments().value(0).toBool();
    }
    return false;
}

// The root itself is not tested, and role and name must match exactly. If the first child holds a
// match deep inside and the second child is a match itself, the deep one is returned, because a
// child's whole subtree is searched before its next sibling.
std::optional<AtSpiSession::Node> AtSpiSession::find(const Node& root, const QString& wantedRole, const QString& wantedName)
{
    for (const Node& child : children(root)) {
        if (role(child) == wantedRole && name(child) == wantedName)
            return child;
        if (const auto found = find(child, wantedRole, wantedName))
            return found;
    }
    return std::nullopt;
}

QStringList AtSpiSession::outline(const Node& root, int depth)
{
    QStringList lines;
    for (const Node& child : children(root)) {
        // Direct children of the root are not indented at the default depth 0; their
        // grandchildren, at depth 2, get 4 spaces.
        lines << QString(depth * 2, u' ') + role(child) + QStringLiteral(": ") + name(child);
        lines << outline(child, depth + 1);
    }
    return lines;
}

void AtSpiEar::hear(const QDBusMessage& message)
{
    const QVariantList args = message.arguments();
    // A StateChanged signal with the arguments "showing" and 1 is stored as kind
    // "StateChanged:showing" with detail 1. Missing arguments become an empty text and 0.
    heard.append({message.path(), message.member() + u':' + args.value(0).toString(), args.value(1).toInt()});
}

bool AtSpiSession::listen(const QStringList& kinds)
{
    const Node registry{QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry")};
    for (const QString& kind : kinds) {
        // The first call starts the accessibility bus and its registry, which takes a while on a busy machine.
        const bool registered = waitUntil([&] {
            // Only a proper reply counts, so errors while the bus is still starting are retried
            // for up to 30 seconds per kind.
            return call(accessibilityBus(), registry, QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"),
                        {kind, QStringList(), QString()}).type() == QDBusMessage::ReplyMessage;
        }, 30s);
        if (!registered)
            return false;
    }
    // Fetched after the registrations, when the bus has been reached; a connection taken earlier
    // might have been dropped by a failed attempt.
    QDBusConnection bus = accessibilityBus();
    for (const QString& interface : {QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("org.a11y.atspi.Event.Focus")}) {
        // Leaving out service, path and signal name matches every sender, node and signal of the
        // interface. The slot takes the whole message because hear needs its path and member.
        if (!bus.connect(QString(), QString(), interface, QString(), &ear_, SLOT(hear(QDBusMessage))))
            return false;
    }
    return true;
}

QList<AtSpiEvent> AtSpiSession::heard()
{
    // Signals reach the ear through this thread's event loop, so without this call waiting ones
    // would be missed. The list is not cleared: each call returns the earlier events as well.
    QCoreApplication::processEvents();
    return ear_.heard;
}

std::optional<QString> AtSpiSession::description(const Node& node)
{
    const QDBusMessage reply = call(accessibilityBus(), node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {Accessible, QStringLiteral("Description")});
    // Unlike property, this keeps a failed query apart from a description that is merely empty.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

std::optional<bool> AtSpiSession::showing(const Node& node)
{
    const QDBusMessage reply = call(accessibilityBus(), node, Accessible, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    // Two 32-bit words of state bits; "showing" is bit 25 of the first.
    QList<uint> words;
    const QDBusArgument states = reply.arguments().value(0).value<QDBusArgument>();
    states >> words;
    // first() needs at least one word, so an empty list counts as a failed query.
    if (words.isEmpty())
        return std::nullopt;
    // The shift is done before the mask: 0x02000000 gives 1 and so true, 0x01000000 gives 0 and so
    // false.
    return (words.first() >> 25 & 1u) != 0;
}

std::optional<QRect> AtSpiSession::extents(const Node& node)
{
    const quint32 inTheWindow = 1;  // ATSPI_COORD_TYPE_WINDOW
    const QDBusMessage reply = call(accessibilityBus(), node, QStringLiteral("org.a11y.atspi.Component"),
                                    QStringLiteral("GetExtents"), {inTheWindow});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QDBusArgument box = reply.arguments().first().value<QDBusArgument>();
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    box.beginStructure();
    // The four numbers come as one structure and are read in the order it holds them.
    box >> x >> y >> width >> height;
    box.endStructure();
    return QRect(x, y, width, height);
}
