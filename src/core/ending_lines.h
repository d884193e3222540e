#pragma once

#include <QString>

// The game's own refusal before its window opens.
inline QString cannotStart(const QString& reason)
{
    return QStringLiteral("Pilemo cannot start: ") + reason;
}

// The game's own end after it has started, for a reason it could not recover from.
inline QString stopped(const QString& reason)
{
    return QStringLiteral("Pilemo stopped: ") + reason;
}
