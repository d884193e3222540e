#pragma once

#include <QString>

#include <stdexcept>

// A picture file that is missing or cannot be decoded.
class PictureError : public std::runtime_error {
public:
    PictureError(const QString& path, const QString& reason)
        : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()), path(path), reason(reason)
    {
    }
    QString path;
    QString reason;
};
