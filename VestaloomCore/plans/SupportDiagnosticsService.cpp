// Builds the support diagnostics report from the store and writes it as JSON.
#include "plans/SupportDiagnosticsService.h"

#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/DeviceWarranty.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/RepairCase.h"
#include "model/SavedItemFilter.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "model/WarrantyItem.h"
#include "persistence/ModelContext.h"
#include "schema-history/VestaloomMigrationPlan.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <array>
#include <cmath>

namespace
{

// The counts as (key, member) pairs, in the order of the report's fields.
using CountMember = qint64 DiagnosticsEntityCounts::*;
// Read by both jsonData and reportFromJson, so writing and reading use the same keys. makeReport
// does not use it: a new count needs a member, a row here with the array size raised, and a fetch
// there.
const std::array<std::pair<const char*, CountMember>, 11> kCountKeys { {
    { "items", &DiagnosticsEntityCounts::items },
    { "warranties", &DiagnosticsEntityCounts::warranties },
    { "sharedExtensions", &DiagnosticsEntityCounts::sharedExtensions },
    { "manufacturers", &DiagnosticsEntityCounts::manufacturers },
    { "brands", &DiagnosticsEntityCounts::brands },
    { "vendors", &DiagnosticsEntityCounts::vendors },
    { "buyers", &DiagnosticsEntityCounts::buyers },
    { "categories", &DiagnosticsEntityCounts::categories },
    { "tags", &DiagnosticsEntityCounts::tags },
    { "repairCases", &DiagnosticsEntityCounts::repairCases },
    { "savedFilters", &DiagnosticsEntityCounts::savedFilters },
} };

// Writes UTC to the whole second. Milliseconds are dropped, so a report read back differs from the
// one written when its instant had a fraction.
QString isoText(const QDateTime& instant)
{
    const qint64 ms = instant.toMSecsSinceEpoch();
    // Rounds towards the past on both sides of 1970. For -1 ms, (1 + 999) / 1000 gives 1, hence
    // second -1, 1969-12-31T23:59:59Z, where plain division would give 0. For -1000 ms, 1999 /
    // 1000 also gives 1, hence -1 again.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

std::optional<QDateTime> parseIso(const QJsonValue& value)
{
    // The form isoText writes: a fraction of a second or an offset such as +01:00 is refused.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})Z$"));
    const QRegularExpressionMatch m = pattern.match(value.toString());
    if (!value.isString() || !m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks digits only, so 2024-02-30 or 25:00:00 gets this far and is refused here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(day, time, Qt::UTC);
}

} // namespace

QString rawValue(DiagnosticsStorageMode mode)
{
    return mode == DiagnosticsStorageMode::cloudKit ? QStringLiteral("cloudKit") : QStringLiteral("local");
}

std::optional<DiagnosticsStorageMode> diagnosticsStorageModeFromRawValue(const QString& text)
{
    for (const DiagnosticsStorageMode mode : { DiagnosticsStorageMode::local, DiagnosticsStorageMode::cloudKit })
        if (rawValue(mode) == text)
            return mode;
    return std::nullopt;
}

namespace SupportDiagnosticsService
{

// Only the counts and the schema version are looked up here; the rest is passed in, so a caller
// can fix the instant and the versions. The counts come from separate queries, one after another.
SupportDiagnosticsReport makeReport(ModelContext& context, const QString& appVersion, const QString& buildNumber,
    const QString& platform, const QString& operatingSystem, DiagnosticsStorageMode storageMode,
    const QDateTime& generatedAt)
{
    DiagnosticsEntityCounts counts;
    counts.items = context.fetchCount<WarrantyItem>();
    counts.warranties = context.fetchCount<DeviceWarranty>();
    counts.sharedExtensions = context.fetchCount<SharedWarrantyExtension>();
    counts.manufacturers = context.fetchCount<Manufacturer>();
    counts.brands = context.fetchCount<Brand>();
    counts.vendors = context.fetchCount<Vendor>();
    counts.buyers = context.fetchCount<Buyer>();
    counts.categories = context.fetchCount<EquipmentCategory>();
    counts.tags = context.fetchCount<ItemTag>();
    counts.repairCases = context.fetchCount<RepairCase>();
    counts.savedFilters = context.fetchCount<SavedItemFilter>();

    // Stays as it is when the plan lists no schema.
    QString schemaVersion = QStringLiteral("inconnue");
    const std::vector<Schema> schemas = VestaloomMigrationPlan::schemas();
    if (!schemas.empty()) {
        // The last schema of the plan is taken as the current one, so the plan's order matters.
        // Absent parts of a version read as 0: a version of just 5 is written "5.0.0".
        const QVersionNumber& v = schemas.back().version;
        schemaVersion = QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
    }

    // Filled by position: the order must be that of the struct's fields, and two strings swapped
    // would still compile.
    return { generatedAt, appVersion, buildNumber, platform, operatingSystem, storageMode, schemaVersion, counts };
}

QByteArray jsonData(const SupportDiagnosticsReport& report)
{
    // QJsonObject keeps its keys sorted and writes "/" as it is: the two rules of this format.
    QJsonObject counts;
    // The counts go out as doubles, which hold whole numbers exactly up to 2^53.
    for (const auto& [key, member] : kCountKeys)
        counts.insert(QLatin1String(key), double(report.counts.*member));
    QJsonObject root;
    root.insert(QLatin1String("generatedAt"), isoText(report.generatedAt));
    root.insert(QLatin1String("appVersion"), report.appVersion);
    root.insert(QLatin1String("buildNumber"), report.buildNumber);
    root.insert(QLatin1String("platform"), report.platform);
    root.insert(QLatin1String("operatingSystem"), report.operatingSystem);
    root.insert(QLatin1String("storageMode"), rawValue(report.storageMode));
    root.insert(QLatin1String("schemaVersion"), report.schemaVersion);
    root.insert(QLatin1String("counts"), counts);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The strict counterpart of jsonData: a missing key or a wrong type gives nothing rather than a
// partly filled report. Keys it does not know are ignored.
std::optional<SupportDiagnosticsReport> reportFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();

    SupportDiagnosticsReport report;
    const std::optional<QDateTime> generatedAt = parseIso(root.value(QLatin1String("generatedAt")));
    if (!generatedAt)
        return std::nullopt;
    report.generatedAt = *generatedAt;
    // Each key is paired with the address of the field it fills. Only the type is checked, so an
    // empty text is accepted, and so is a schemaVersion of any form.
    for (const auto& [key, field] :
        { std::pair { "appVersion", &report.appVersion }, std::pair { "buildNumber", &report.buildNumber },
            std::pair { "platform", &report.platform }, std::pair { "operatingSystem", &report.operatingSystem },
            std::pair { "schemaVersion", &report.schemaVersion } }) {
        const QJsonValue value = root.value(QLatin1String(key));
        // A missing key reads as undefined, which is not a string either.
        if (!value.isString())
            return std::nullopt;
        *field = value.toString();
    }
    const std::optional<DiagnosticsStorageMode> mode
        = diagnosticsStorageModeFromRawValue(root.value(QLatin1String("storageMode")).toString());
    const QJsonValue counts = root.value(QLatin1String("counts"));
    if (!root.value(QLatin1String("storageMode")).isString() || !mode || !counts.isObject())
        return std::nullopt;
    report.storageMode = *mode;
    for (const auto& [key, member] : kCountKeys) {
        const QJsonValue value = counts.toObject().value(QLatin1String(key));
        const double number = value.toDouble();
        if (!value.isDouble() || number != std::trunc(number))
            return std::nullopt;
        report.counts.*member = qint64(number);
    }
    return report;
}

QString currentPlatform()
{
    return QStringLiteral("Linux");
}

QString currentOperatingSystem()
{
    // PRETTY_NAME of /etc/os-release, such as "Debian GNU/Linux 12 (bookworm)".
    return QSysInfo::prettyProductName();
}

} // namespace SupportDiagnosticsService
