// DashboardSelection: what the home dashboard has selected, and the rule that toggles it.
#pragma once

#include "model/WarrantyStatus.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <optional>

// A value held by the main window (MainWindowState::dashboardSelection, as a QVariant) and shared
// by the dashboard and its inspector. Equal when the case and its value are equal; a category
// and a brand of the same name differ.
struct DashboardSelection {
    enum class Kind { all, status, expirationWindow, replacementWindow, category, brand };

    Kind kind = Kind::all;
    WarrantyStatus status = WarrantyStatus::valid; // `status` only
    int number = 0; // days of `expirationWindow`, months of `replacementWindow`
    QString name; // `category`, `brand`

    static DashboardSelection all() { return {}; }
    static DashboardSelection ofStatus(WarrantyStatus s) { return { Kind::status, s, 0, {} }; }
    static DashboardSelection expirationWindow(int days) { return { Kind::expirationWindow, {}, days, {} }; }
    static DashboardSelection replacementWindow(int months) { return { Kind::replacementWindow, {}, months, {} }; }
    static DashboardSelection category(const QString& n) { return { Kind::category, {}, 0, n }; }
    static DashboardSelection brand(const QString& n) { return { Kind::brand, {}, 0, n }; }

    // "all", "status-Valide", "expiration-30", "replacement-12", "category-…", "brand-…".
    QString id() const;

    friend bool operator==(const DashboardSelection& a, const DashboardSelection& b);
};

size_t qHash(const DashboardSelection& selection, size_t seed = 0);

Q_DECLARE_METATYPE(DashboardSelection)

using OptionalSelection = std::optional<DashboardSelection>;

namespace DashboardSelections
{
// The window keeps the selection in a QVariant: empty for none.
OptionalSelection fromVariant(const QVariant& value);
QVariant toVariant(const OptionalSelection& selection);

// Clicks and accessibility actions: the same selection again clears it, anything else replaces it.
OptionalSelection toggled(const OptionalSelection& current, const DashboardSelection& chosen);
} // namespace DashboardSelections
