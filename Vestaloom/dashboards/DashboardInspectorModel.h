// DashboardInspectorModel: the title and the items the inspector lists for the window's selection.
#pragma once

#include "dashboards/DashboardSelection.h"

#include <QList>
#include <QObject>

class DashboardPark;
class MainWindowState;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// Recomputed when the selection changes and after each store change notice (changed), as a filter
// of the park's reading that the home dashboard shares; "Réinitialiser" clears the window's
// selection. While the park's order is worked out, the items are pending (none listed yet). No
// widget.
class DashboardInspectorModel : public QObject
{
    Q_OBJECT
public:
    DashboardInspectorModel(AppServices& services, MainWindowState& state, QObject* parent = nullptr);

    // Works out ahead the points of attention (the list without a selection), once the park is
    // ordered; an inspector made at the same generation lists them at once.
    static void prepare(AppServices& services);

    const QString& title() const { return m_title; }
    const QList<VestaloomSchemaV5::WarrantyItem*>& items() const { return m_items; }
    bool canReset() const;
    // The park's order is not in yet: items() is empty until changed() comes again.
    bool pending() const { return m_pending; }
    void reset();
    void refresh();

signals:
    void changed();

private:
    MainWindowState& m_state;
    DashboardPark& m_park;
    QString m_title;
    QList<VestaloomSchemaV5::WarrantyItem*> m_items;
    bool m_pending = false;
};
