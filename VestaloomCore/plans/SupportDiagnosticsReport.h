// The support diagnostics report: versions, platform, store kind and record counts, no content.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// Which store is in use, written as its raw value.
enum class DiagnosticsStorageMode { local, cloudKit };

QString rawValue(DiagnosticsStorageMode mode);
std::optional<DiagnosticsStorageMode> diagnosticsStorageModeFromRawValue(const QString& text);

// Number of records of each counted model; extensions and repair events are not counted.
struct DiagnosticsEntityCounts {
    qint64 items = 0;
    qint64 warranties = 0;
    qint64 sharedExtensions = 0;
    qint64 manufacturers = 0;
    qint64 brands = 0;
    qint64 vendors = 0;
    qint64 buyers = 0;
    qint64 categories = 0;
    qint64 tags = 0;
    qint64 repairCases = 0;
    qint64 savedFilters = 0;

    friend bool operator==(const DiagnosticsEntityCounts&, const DiagnosticsEntityCounts&) = default;
};

struct SupportDiagnosticsReport {
    QDateTime generatedAt;
    QString appVersion;
    QString buildNumber;
    QString platform;
    QString operatingSystem;
    DiagnosticsStorageMode storageMode = DiagnosticsStorageMode::local;
    QString schemaVersion; // "5.0.0"
    DiagnosticsEntityCounts counts;

    friend bool operator==(const SupportDiagnosticsReport&, const SupportDiagnosticsReport&) = default;
};
