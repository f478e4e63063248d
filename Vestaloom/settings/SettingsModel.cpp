/*
 * Holds the selected section and works out the sidebar's groups and rows afresh on each call.
 * Nothing is cached, so a listener to groupsChanged must ask for the lists again.
 */
#include "settings/SettingsModel.h"

#include "plans/TipJar.h"

SettingsModel::SettingsModel(TipJar& tipJar, QObject* parent)
    : QObject(parent)
    , m_tipJar(tipJar)
{
    // Passes on each phase change, even one that leaves the list as it was, such as loading to
    // ready.
    connect(&m_tipJar, &TipJar::phaseChanged, this, &SettingsModel::groupsChanged);
}

void SettingsModel::setSelection(const std::optional<SettingsSection>& section)
{
    if (m_selection == section)
        return;
    m_selection = section;
    emit selectionChanged();
}

SettingsSection SettingsModel::shownSection() const
{
    return m_selection.value_or(SettingsSection::general);
}

QString SettingsModel::detailTitle() const
{
    return SettingsSections::title(shownSection());
}

QList<SettingsGroup> SettingsModel::visibleGroups() const
{
    QList<SettingsGroup> groups;
    // Keeps the order of all(); support is the only group that can drop out.
    for (SettingsGroup group : SettingsGroups::all())
        if (group != SettingsGroup::support || m_tipJar.phase().kind() != TipJar::Phase::Kind::unavailable)
            groups.append(group);
    return groups;
}

QList<SettingsSection> SettingsModel::visibleSections() const
{
    QList<SettingsSection> sections;
    for (SettingsGroup group : visibleGroups())
        sections.append(SettingsGroups::sections(group));
    return sections;
}
