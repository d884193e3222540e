#pragma once

#include <QObject>

// Whether the player's last press in the application was of a key rather than a mouse
// button: focus rings show once the keyboard is used and go with a click, as on the
// desktop. The one watcher of the application starts with its first use.
class KeyboardUse : public QObject {
    Q_OBJECT
public:
    static KeyboardUse& watcher();
    bool inUse() const { return inUse_; }

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardUse(QObject* application);

    bool inUse_ = false;
};
