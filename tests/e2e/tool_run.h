#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

// A tool run to its end: its status (-1 when it did not end by itself in time) and what
// it printed on both streams.
struct ToolResult {
    int status = -1;
    QString output;
};

ToolResult runToEnd(const QString& program, const QStringList& args,
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                    std::chrono::milliseconds timeout = std::chrono::minutes(2));

// The file's text, or nothing when it cannot be read.
QString readFile(const QString& path);
