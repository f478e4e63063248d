// The settings window without its widgets: the selected section and the groups the sidebar lists.
#pragma once

#include "settings/SettingsSection.h"

#include <QObject>
#include <optional>

class TipJar;

// The selection starts on the general section each time a window's content is made and is not
// kept. The support group follows the tip jar's phase live: listed while loading or ready,
// dropped once a load ends unavailable. Dropping it leaves the selection alone, so the support
// pane stays shown until another row is chosen.
class SettingsModel : public QObject
{
    Q_OBJECT
public:
    explicit SettingsModel(TipJar& tipJar, QObject* parent = nullptr);

    const std::optional<SettingsSection>& selection() const { return m_selection; }
    void setSelection(const std::optional<SettingsSection>& section);
    // The section whose pane shows: the selection, else general.
    SettingsSection shownSection() const;
    QString detailTitle() const;

    QList<SettingsGroup> visibleGroups() const;
    // The rows of the visible groups, top to bottom.
    QList<SettingsSection> visibleSections() const;

signals:
    void selectionChanged();
    void groupsChanged();

private:
    TipJar& m_tipJar;
    std::optional<SettingsSection> m_selection = SettingsSection::general;
};
