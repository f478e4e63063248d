// Logging categories by name and the privacy helpers for the arguments of log messages.
#pragma once

#include <QDebug>
#include <QLoggingCategory>
#include <QString>
#include <type_traits>

// The category of the given name, made on first use and kept for the life of the process (one per
// name). It works directly in the logging macros: qCWarning(logCategory("backup")) << …;
// rules such as QT_LOGGING_RULES="Persistence.debug=true" apply to it as to any Qt category.
const QLoggingCategory& logCategory(const char* name);

namespace Log
{

// The model layer's own category; the core's categories live in the core (base/CoreLog.h).
inline const QLoggingCategory& persistence()
{
    return logCategory("Persistence");
}

// Whether private arguments are written out: only when VESTALOOM_LOG_PRIVATE=1 (read at each call).
bool showsPrivateValues();

// The value as text, for arguments that may always be logged.
template <typename T> QString pub(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? QStringLiteral("true") : QStringLiteral("false");
    else if constexpr (std::is_convertible_v<const T&, QString>)
        return QString(value);
    else if constexpr (std::is_arithmetic_v<T>)
        return QString::number(value);
    else {
        QString text;
        QDebug(&text).noquote().nospace() << value;
        return text;
    }
}

// "<private>" in place of the value, unless showsPrivateValues().
template <typename T> QString priv(const T& value)
{
    return showsPrivateValues() ? pub(value) : QStringLiteral("<private>");
}

} // namespace Log
