// The settings window's sections and the groups that list them in its sidebar.
#pragma once

#include <QList>
#include <QString>
#include <optional>

// Raw values are the case names; both enumerations are listed in declaration order.
enum class SettingsSection { support, livret, tour, general, apple, database, backups };
enum class SettingsGroup { support, general, integrations, maintenance };

namespace SettingsSections
{
const QList<SettingsSection>& all();
QString rawValue(SettingsSection section);
// Exactly one of the raw values, compared as it stands; nothing for any other text.
std::optional<SettingsSection> fromRawValue(const QString& text);
QString title(SettingsSection section);
QString symbol(SettingsSection section);
// The sidebar row's object name: "vestaloom.settings." followed by the raw value.
QString identifier(SettingsSection section);
} // namespace SettingsSections

namespace SettingsGroups
{
const QList<SettingsGroup>& all();
QString rawValue(SettingsGroup group);
std::optional<SettingsGroup> fromRawValue(const QString& text);
QString title(SettingsGroup group);
const QList<SettingsSection>& sections(SettingsGroup group);
} // namespace SettingsGroups
