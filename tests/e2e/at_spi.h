#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <optional>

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

private:
    QDBusConnection accessibilityBus();
    QVariant property(const Node& node, const QString& interface, const QString& name);

    QProcess bus_;
    QString address_;
    QString accessibilityAddress_;
};
