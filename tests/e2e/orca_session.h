#pragma once

#include "x_session.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// A desktop of one's own with the Orca screen reader on it, for one test, in a locale
// such as "ru_RU.UTF-8": a private X server, a session bus with the accessibility bus
// on it, a window manager, and Orca speaking through speech-dispatcher's silent module.
// Its home, runtime, configuration, data, cache and locale folders lie in a temporary
// folder of its own, and nothing is taken from the environment the test was started in.
// Every utterance of Orca is read back from its debug log. Every process it started is
// ended by its id when it goes.
class OrcaSession {
public:
    explicit OrcaSession(const QString& locale);
    ~OrcaSession();
    OrcaSession(const OrcaSession&) = delete;
    OrcaSession& operator=(const OrcaSession&) = delete;

    // What kept the desktop or its screen reader from starting; empty once Orca has spoken.
    const QString& problem() const { return problem_; }
    const XSession& x() const { return x_; }
    // The environment of a program the player starts on this desktop.
    QProcessEnvironment environment() const;

    // Everything Orca has said so far, one utterance an entry.
    QStringList spoken() const;
    // Where in what Orca has said the first utterance after the first `since` that passes
    // the test stands, or nothing while none has.
    std::optional<qsizetype> findSpeech(qsizetype since, const std::function<bool(const QString&)>& test) const;

private:
    bool prepareFolders(const QString& locale);
    bool startBus();
    bool start(QProcess& process, const QString& program, const QStringList& args, const QProcessEnvironment& env);
    bool waitForBusName(const QString& name);
    void stopOrca();
    void stopSpeechDispatcher();

    QTemporaryDir dir_;
    XSession x_;
    QProcessEnvironment env_;
    QProcess bus_;
    QProcess accessibilityBus_;
    QProcess windowManager_;
    QProcess orca_;
    QString problem_;
};
