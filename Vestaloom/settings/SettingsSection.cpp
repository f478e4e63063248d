/*
 * Holds the order, raw texts, titles and symbols of the settings sections and groups. The switches
 * map a value to its text, and the lists from all() serve the way back from raw text.
 * SettingsModel walks the groups and then the sections of each to list the sidebar's rows. A new
 * section therefore needs a place in all(), in each switch and in one group; left out of all() it
 * can't be read back, and left out of the groups it is not listed.
 */
#include "settings/SettingsSection.h"

#include "settings/SettingsIdentifiers.h"
#include "shell/AppStrings.h"

namespace
{
// Finds the value by comparing the text with the raw text of each case, so the texts are written
// only once, in the switches. The match is exact: "general" is found, "General" is not.
template <class E> std::optional<E> fromRaw(const QList<E>& cases, QString (*raw)(E), const QString& text)
{
    for (E value : cases)
        if (raw(value) == text)
            return value;
    return std::nullopt;
}
} // namespace

// The same order as walking the groups: support, then livret, tour and general, then apple, then
// database and backups. The list is built on the first call and the reference stays valid
// afterwards.
const QList<SettingsSection>& SettingsSections::all()
{
    using S = SettingsSection;
    static const QList<S> cases { S::support, S::livret, S::tour, S::general, S::apple, S::database, S::backups };
    return cases;
}

// Object names are built from these texts, and fromRawValue reads them back, so changing one
// affects both.
QString SettingsSections::rawValue(SettingsSection section)
{
    switch (section) {
    case SettingsSection::support:
        return QStringLiteral("support");
    case SettingsSection::livret:
        return QStringLiteral("livret");
    case SettingsSection::tour:
        return QStringLiteral("tour");
    case SettingsSection::general:
        return QStringLiteral("general");
    case SettingsSection::apple:
        return QStringLiteral("apple");
    case SettingsSection::database:
        return QStringLiteral("database");
    case SettingsSection::backups:
        return QStringLiteral("backups");
    }
    // Reached only by a value outside the enumeration. Having no default case lets the compiler
    // warn when an enumerator is missing above.
    return {};
}

std::optional<SettingsSection> SettingsSections::fromRawValue(const QString& text)
{
    return fromRaw(all(), &rawValue, text);
}

QString SettingsSections::title(SettingsSection section)
{
    switch (section) {
    case SettingsSection::support:
        return appText("Soutenir Vestaloom");
    case SettingsSection::livret:
        return appText("Livret");
    case SettingsSection::tour:
        return appText("Revoir l’accueil");
    case SettingsSection::general:
        // The title names the test data; "Général" is the title of the group this section sits in.
        return appText("Données de test");
    case SettingsSection::apple:
        return appText("Notifications & Sync");
    case SettingsSection::database:
        return appText("Données");
    case SettingsSection::backups:
        return appText("Sauvegardes");
    }
    return {};
}

QString SettingsSections::symbol(SettingsSection section)
{
    switch (section) {
    case SettingsSection::support:
        return QStringLiteral("heart");
    case SettingsSection::livret:
        return QStringLiteral("book.pages");
    case SettingsSection::tour:
        return QStringLiteral("list.bullet.rectangle");
    case SettingsSection::general:
        return QStringLiteral("gear");
    case SettingsSection::apple:
        return QStringLiteral("apple.logo");
    case SettingsSection::database:
        return QStringLiteral("cylinder.split.1x2");
    case SettingsSection::backups:
        return QStringLiteral("clock.arrow.circlepath");
    }
    return {};
}

// Uses the raw value and not the title, so rewording a title leaves the object name alone.
QString SettingsSections::identifier(SettingsSection section)
{
    return SettingsIds::sectionPrefix + rawValue(section);
}

const QList<SettingsGroup>& SettingsGroups::all()
{
    using G = SettingsGroup;
    static const QList<G> cases { G::support, G::general, G::integrations, G::maintenance };
    return cases;
}

QString SettingsGroups::rawValue(SettingsGroup group)
{
    switch (group) {
    case SettingsGroup::support:
        return QStringLiteral("support");
    case SettingsGroup::general:
        return QStringLiteral("general");
    case SettingsGroup::integrations:
        return QStringLiteral("integrations");
    case SettingsGroup::maintenance:
        return QStringLiteral("maintenance");
    }
    return {};
}

std::optional<SettingsGroup> SettingsGroups::fromRawValue(const QString& text)
{
    // Here all and rawValue are those of the groups. The texts "support" and "general" exist on
    // both sides, so the caller must know which kind it is reading.
    return fromRaw(all(), &rawValue, text);
}

QString SettingsGroups::title(SettingsGroup group)
{
    switch (group) {
    case SettingsGroup::support:
        return appText("Soutenir");
    case SettingsGroup::general:
        return appText("Général");
    case SettingsGroup::integrations:
        return appText("Intégrations");
    case SettingsGroup::maintenance:
        return appText("Maintenance");
    }
    return {};
}

// Each of the seven sections stands in exactly one group; a section put in two would get two
// sidebar rows with the same identifier.
const QList<SettingsSection>& SettingsGroups::sections(SettingsGroup group)
{
    using S = SettingsSection;
    static const QList<S> support { S::support };
    static const QList<S> general { S::livret, S::tour, S::general };
    static const QList<S> integrations { S::apple };
    static const QList<S> maintenance { S::database, S::backups };
    switch (group) {
    case SettingsGroup::support:
        return support;
    case SettingsGroup::general:
        return general;
    case SettingsGroup::integrations:
        return integrations;
    case SettingsGroup::maintenance:
        // Leaves the switch for the last return, which also covers a value outside the
        // enumeration, as the function must return a reference to some list.
        break;
    }
    return maintenance;
}
