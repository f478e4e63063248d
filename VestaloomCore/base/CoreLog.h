// The categories the core logs under, as functions the logging macros accept:
// qCWarning(Log::backup, "copy failed: %s", qUtf8Printable(Log::priv(text))).
#pragma once

#include "logging/Logging.h"

namespace Log
{

inline const QLoggingCategory& appDataStore()
{
    return logCategory("AppDataStore");
}
inline const QLoggingCategory& referenceDataMigration()
{
    return logCategory("ReferenceDataMigration");
}
inline const QLoggingCategory& cloudKitDiagnostics()
{
    return logCategory("CloudKitDiagnostics");
}
inline const QLoggingCategory& backup()
{
    return logCategory("backup");
}

} // namespace Log
