// Builds the support diagnostics report from the store and writes it as JSON.
#pragma once

#include "plans/SupportDiagnosticsReport.h"

#include <QByteArray>
#include <optional>

class ModelContext;

// The database settings screen fills the arguments, makes the report and saves its JSON for
// the user to send to support. The report holds counts only: no name, note, amount or date of
// any record.
namespace SupportDiagnosticsService
{

// Counts every record of the eleven models (demonstration data included) on the context's
// thread; throws the context's PersistenceError when a count fails, and then makes no report.
SupportDiagnosticsReport makeReport(ModelContext& context, const QString& appVersion, const QString& buildNumber,
    const QString& platform, const QString& operatingSystem, DiagnosticsStorageMode storageMode,
    const QDateTime& generatedAt);

// Pretty-printed UTF-8 JSON, keys sorted at every level, dates as whole-second UTC ISO 8601
// with Z, "/" left unescaped.
QByteArray jsonData(const SupportDiagnosticsReport& report);
// Reads a report back; nothing when a key is missing, a value has the wrong type or the
// storage mode is not one of the two.
std::optional<SupportDiagnosticsReport> reportFromJson(const QByteArray& json);

// What this system reports as its platform: "Linux", and the distribution's name and version.
QString currentPlatform();
QString currentOperatingSystem();

} // namespace SupportDiagnosticsService
