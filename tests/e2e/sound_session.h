#pragma once

#include <QMap>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <array>

// A private sound server for one test, as a desktop session runs it: PipeWire with its
// session manager and its PulseAudio server, on a bus and in a runtime folder of their own,
// playing into a sink that makes no sound (the machine may have no sound device at all).
class SoundSession {
public:
    SoundSession();
    ~SoundSession();
    // Whether the server runs and its session manager has chosen the silent sink.
    bool ready() const { return ready_; }
    // What each of its servers printed, for a case that failed with them.
    QString logs() const;
    // The variables that send a program's sounds to this server.
    void addTo(QProcessEnvironment& env) const;

    // Starts recording the server's objects as they come, and returns once the record is
    // live, or false if it did not start.
    bool watchStreams();
    // The playback streams the record has seen a program of that process id start, each
    // with the properties it came with, oldest first.
    QList<QMap<QString, QString>> streamsOf(qint64 pid) const;
    // Whether the record has seen a program of that process id connect to the server.
    bool connected(qint64 pid) const;

private:
    // Every object the record has seen a program of that process id make, by its type,
    // with the properties it came with, oldest first.
    QList<QPair<QString, QMap<QString, QString>>> objectsOf(qint64 pid) const;
    bool start(QProcess& server, const QString& program, const QStringList& arguments);
    QProcessEnvironment environment() const;

    QTemporaryDir folder_;
    std::array<QProcess, 4> servers_;  // the bus, PipeWire, its session manager and its PulseAudio server
    QProcess monitor_;
    bool ready_ = false;
};
