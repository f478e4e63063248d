// HomeDashboardModel: the home dashboard's figures, chart rows and recent items, and its selection.
#pragma once

#include "dashboards/DashboardRows.h"
#include "dashboards/DashboardSelection.h"

#include <QObject>
#include <QUuid>

class DashboardPark;
class MainWindowState;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Made by the dashboard view with the window's state, which holds the selection. The figures are
// computed from the park's reading (shared with the inspector) when made and again after each
// store change notice (dataChanged), never on a selection change; the selection is read from and
// written to the window's state (selectionChanged). No widget.
class HomeDashboardModel : public QObject
{
    Q_OBJECT
public:
    struct Tile {
        QString key; // object-name suffix
        QString label;
        QString value;
        DashboardSelection selection;
    };

    HomeDashboardModel(AppServices& services, MainWindowState& state, QObject* parent = nullptr);

    // Works out the park's figures and order (on a worker) and the chart rows and recent items
    // ahead of a first visit; a visit at the same generation finds them ready.
    static void prepare(AppServices& services);

    const QList<Tile>& tiles() const { return m_tiles; }
    const QList<StatusCount>& statusCounts() const { return m_statusCounts; }
    const QList<NamedCount>& categoryCounts() const { return m_categoryCounts; }
    const QList<NamedAmount>& brandValues() const { return m_brandValues; }
    const QList<VestaloomSchemaV5::WarrantyItem*>& recentItems() const { return m_recent; }
    const QString& currency() const { return m_currency; }

    OptionalSelection selection() const;
    // A tile sets its selection, also when it is already the selection.
    void select(const DashboardSelection& selection);
    // A chart click or an accessibility action.
    void toggle(const DashboardSelection& selection);
    // The status filter of assistive technologies names the status: unknown names do nothing.
    void toggleStatusNamed(const QString& name);

    // The charts' accessibility values: "name : count" joined with ", ".
    QString statusChartValue() const;
    QString categoryChartValue() const;
    QString brandChartValue() const;

    void refresh();
    // While parked (its page out of sight), store changes are left for the return, which refreshes.
    void setParked(bool parked);

signals:
    void dataChanged();
    void selectionChanged();

private:
    AppServices& m_services;
    MainWindowState& m_state;
    DashboardPark& m_park;
    QList<Tile> m_tiles;
    QList<StatusCount> m_statusCounts;
    QList<NamedCount> m_categoryCounts;
    QList<NamedAmount> m_brandValues;
    QList<VestaloomSchemaV5::WarrantyItem*> m_recent;
    QString m_currency;
    bool m_parked = false;
};
