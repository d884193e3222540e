#pragma once

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// A private headless Wayland compositor (weston, drawing in software) for one test,
// on its own socket and runtime folder, with its debug protocol on so that its
// screenshooter may read the screen back.
class WestonSession {
public:
    WestonSession();
    ~WestonSession();
    bool ready() const { return ready_; }
    // The variables that put a Qt program on this compositor, natively.
    void addTo(QProcessEnvironment& env) const;
    QImage screenshot() const;
    // Starts recording every request the clients make, as weston's debug stream shows
    // them, and returns once the record is live, or false if it did not start.
    bool recordProtocol();
    QString protocol();

private:
    QTemporaryDir runtime_;
    QProcess compositor_;
    QProcess protocol_;
    bool ready_ = false;
};
