// Where the law gives every purchase a conformity warranty, for how long, and the record that stands for it.
#pragma once

#include "calendar/Calendar.h"

#include <QLocale>
#include <QString>
#include <memory>
#include <optional>

namespace VestaloomSchemaV5
{
class DeviceWarranty;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// The 27 member states of the European Union, Iceland, Liechtenstein, Norway and the United
// Kingdom give 24 months; every other region gives none. The item editor adds the legal warranty
// to a new item, the settings propose the length, the demonstration data uses both.
namespace LegalWarrantyPolicy
{

// 24 for a listed two-letter region code in any letter case, else nothing.
std::optional<int> durationMonths(const std::optional<QString>& regionCode);

// By the locale's region alone (its language plays no part); nothing for a locale without one.
std::optional<int> defaultDurationMonths(const QLocale& locale);
// The same from a locale identifier such as "fr_FR", "de-AT" or "fr" (no region: nothing).
std::optional<int> defaultDurationMonths(const QString& localeIdentifier);

// True until one of the item's device warranties has the kind text "Légale" exactly.
bool needsLegalWarranty(const VestaloomSchemaV5::WarrantyItem& item);

// The provider of a legal warranty made for an item without a vendor: "Vendeur", looked up in
// the core's string table. The editor replaces it once a vendor is chosen.
QString placeholderProviderName();

// A new legal warranty for the item, from its purchase date for `durationMonths` months (applied
// as given, zero or negative included). It is neither inserted into a context nor linked to the
// item: the caller does both.
std::unique_ptr<VestaloomSchemaV5::DeviceWarranty> makeWarranty(
    const VestaloomSchemaV5::WarrantyItem& item, qint64 durationMonths, const Calendar& calendar);

} // namespace LegalWarrantyPolicy
