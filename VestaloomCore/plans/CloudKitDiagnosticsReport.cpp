// What a CloudKit diagnosis found.
#include "plans/CloudKitDiagnosticsReport.h"

#include <array>

namespace
{
using AccountStatus = CloudKitDiagnosticsReport::AccountStatus;
using Kind = CloudKitDiagnosticsReport::SyncEvent::Kind;

// Searched by fromRawValue, which compares each entry's rawValue with the text, so the wording
// lives in rawValue alone. A status added to the enum needs an entry here too, or its own text
// would not be read back.
constexpr std::array<AccountStatus::Value, 6> kStatuses { AccountStatus::available, AccountStatus::noAccount,
    AccountStatus::restricted, AccountStatus::couldNotDetermine, AccountStatus::temporarilyUnavailable,
    AccountStatus::unknown };
constexpr std::array<Kind::Value, 4> kKinds { Kind::setup, Kind::importer, Kind::exporter, Kind::inconnu };
} // namespace

// The platform's numbers do not follow the enum's order: 0 means couldNotDetermine, while the
// enum's first value is available. A plain cast would report an undetermined account as usable.
AccountStatus AccountStatus::fromPlatform(int status)
{
    switch (status) {
    case 0:
        return couldNotDetermine;
    case 1:
        return available;
    case 2:
        return restricted;
    case 3:
        return noAccount;
    case 4:
        return temporarilyUnavailable;
    default:
        return unknown;
    }
}

// The text "unknown" gives the status unknown, while text that matches no status gives nothing, so
// callers can tell the two apart.
std::optional<AccountStatus> AccountStatus::fromRawValue(const QString& text)
{
    for (const AccountStatus::Value value : kStatuses)
        if (AccountStatus(value).rawValue() == text)
            return AccountStatus(value);
    return std::nullopt;
}

QString AccountStatus::rawValue() const
{
    switch (m_value) {
    case available:
        return QStringLiteral("available");
    case noAccount:
        return QStringLiteral("noAccount");
    case restricted:
        return QStringLiteral("restricted");
    case couldNotDetermine:
        return QStringLiteral("couldNotDetermine");
    case temporarilyUnavailable:
        return QStringLiteral("temporarilyUnavailable");
    // Leaves the switch for the final return, which gives every path a value.
    case unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Here the numbers do match the enum's order, but the switch also turns 4 or -1 into inconnu,
// where a cast would give a value outside the enum.
Kind Kind::fromPlatform(int type)
{
    switch (type) {
    case 0:
        return setup;
    case 1:
        return importer;
    case 2:
        return exporter;
    default:
        return inconnu;
    }
}

std::optional<Kind> Kind::fromRawValue(const QString& text)
{
    for (const Kind::Value value : kKinds)
        if (Kind(value).rawValue() == text)
            return Kind(value);
    return std::nullopt;
}

QString Kind::rawValue() const
{
    switch (m_value) {
    case setup:
        return QStringLiteral("setup");
    case importer:
        return QStringLiteral("importer");
    case exporter:
        return QStringLiteral("exporter");
    case inconnu:
        break;
    }
    return QStringLiteral("inconnu");
}
