/*
 * Gives a dashboard selection its text id, its equality and its hash, and moves it in and out of
 * the QVariant that the window keeps. The id, the equality and the hash all switch on the kind and
 * read just the field which that kind uses, so leftovers in the other fields change nothing.
 * toggled() relies on that equality to tell a repeated choice from a new one.
 */
#include "dashboards/DashboardSelection.h"

QString DashboardSelection::id() const
{
    switch (kind) {
    case Kind::all:
        return QStringLiteral("all");
    case Kind::status:
        return QStringLiteral("status-") + rawValue(status);
    case Kind::expirationWindow:
        return QStringLiteral("expiration-") + QString::number(number);
    case Kind::replacementWindow:
        return QStringLiteral("replacement-") + QString::number(number);
    case Kind::category:
        return QStringLiteral("category-") + name;
    case Kind::brand:
        return QStringLiteral("brand-") + name;
    }
    return {};
}

bool operator==(const DashboardSelection& a, const DashboardSelection& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case DashboardSelection::Kind::all:
        return true;
    case DashboardSelection::Kind::status:
        return a.status == b.status;
    case DashboardSelection::Kind::expirationWindow:
    case DashboardSelection::Kind::replacementWindow:
        return a.number == b.number;
    case DashboardSelection::Kind::category:
    case DashboardSelection::Kind::brand:
        return a.name == b.name;
    }
    return false;
}

size_t qHash(const DashboardSelection& selection, size_t seed)
{
    // The kind goes into the seed first, so 30 days and 30 months start from different seeds.
    // Fields that equality ignores stay out of the hash, since equal selections must hash alike.
    seed = qHash(int(selection.kind), seed);
    switch (selection.kind) {
    case DashboardSelection::Kind::all:
        return seed;
    case DashboardSelection::Kind::status:
        return qHash(selection.status, seed);
    case DashboardSelection::Kind::expirationWindow:
    case DashboardSelection::Kind::replacementWindow:
        return qHash(selection.number, seed);
    case DashboardSelection::Kind::category:
    case DashboardSelection::Kind::brand:
        return qHash(selection.name, seed);
    }
    return seed;
}

namespace DashboardSelections
{

OptionalSelection fromVariant(const QVariant& value)
{
    // The type check matters: for a foreign type, value() would give a default-built selection,
    // which reads as "all" rather than as none.
    if (!value.isValid() || !value.canConvert<DashboardSelection>())
        return std::nullopt;
    return value.value<DashboardSelection>();
}

QVariant toVariant(const OptionalSelection& selection)
{
    return selection ? QVariant::fromValue(*selection) : QVariant();
}

OptionalSelection toggled(const OptionalSelection& current, const DashboardSelection& chosen)
{
    // With 30 days selected, choosing 30 days gives nullopt and choosing 7 days gives 7 days.
    if (current && *current == chosen)
        return std::nullopt;
    return chosen;
}

} // namespace DashboardSelections
