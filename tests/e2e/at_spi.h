#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// One event an application sent to assistive technology, as a screen reader receives it.
struct AtSpiEvent {
    QString path;    // the node it concerns
    QString kind;    // the signal and its detail, such as "PropertyChange:accessible-description"
    int detail = 0;  // for a state change, 1 when the state was set and 0 when it was cleared
};

// Collects the events of the accessibility bus as they arrive.
class AtSpiEar : public QObject {
    Q_OBJECT
public:
    QList<AtSpiEvent> heard;

public slots:
    void hear(const QDBusMessage& message);
};

// A private session bus for one test, on which the game exposes its accessible tree
// over AT-SPI, and a client that reads that tree as a screen reader would.
class AtSpiSession {
public:
    // One node of an application's accessible tree.
    struct Node {
        QString service;
        QString path;
    };

    AtSpiSession();
    ~AtSpiSession();
    bool ready() const { return !address_.isEmpty(); }
    // The variables that put a program on this bus with its accessibility bridge on.
    void addTo(QProcessEnvironment& env) const;

    // The root of the first application registered under that name, once it shows a window.
    std::optional<Node> application(const QString& name);
    QList<Node> children(const Node& node);
    QString name(const Node& node);
    QString role(const Node& node);
    double value(const Node& node);
    // Performs the action of that name (case-insensitive); false when the node has none such.
    bool act(const Node& node, const QString& action);
    // The first node below the root, depth first, with that role and name.
    std::optional<Node> find(const Node& root, const QString& role, const QString& name);
    // Every node below the root as "role: name", indented by depth.
    QStringList outline(const Node& root, int depth = 0);

    // Has the applications send the events of these kinds (in the registry's names, such
    // as "object:state-changed:showing") and collects them from now on. Call it before
    // the application starts; false when the registry refused one.
    bool listen(const QStringList& kinds);
    // Every event collected so far, after taking in those that have arrived.
    QList<AtSpiEvent> heard();
    // The node's description, or nothing when the query failed.
    std::optional<QString> description(const Node& node);
    // Whether the node reports the state "showing", or nothing when the query failed.
    std::optional<bool> showing(const Node& node);
    // The node's place and size in its window, which a Wayland client knows (unlike its
    // place on the screen), or nothing when the query failed.
    std::optional<QRect> extents(const Node& node);

private:
    QDBusConnection accessibilityBus();
    QVariant property(const Node& node, const QString& interface, const QString& name);

    QTemporaryDir runtime_;
    QProcess bus_;
    QString address_;
    QString accessibilityAddress_;
    AtSpiEar ear_;
};
