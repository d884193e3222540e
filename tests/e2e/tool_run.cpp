/*
 * Runs a program to its end or its time limit, and reads whole files as UTF-8 text; failure shows
 * in the returned value.
 */
#include "tool_run.h"

#include <QFile>
#include <QProcess>

ToolResult runToEnd(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                    std::chrono::milliseconds timeout)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    // After a crash exitCode() means nothing, so a crash is treated like a timeout.
    const bool ended = tool.waitForFinished(static_cast<int>(timeout.count())) && tool.exitStatus() == QProcess::NormalExit;
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished(3000);
    }
    return {ended ? tool.exitCode() : -1, QString::fromUtf8(tool.readAll())};
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
