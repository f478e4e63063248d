// The sidebar of a main window: five headed sections of destination rows with their counts.
#pragma once

#include "models/SidebarDestination.h"

#include <QStandardItemModel>

class MainWindowModel;

// Section rows are headers (not selectable); destination rows carry their destination's storage
// key, their identifier "vestaloom.sidebar." + key, their symbol and their count (absent on the
// rows without one). Counts are updated in place; rows come and go only when the categories
// change or the retired count crosses zero.
class SidebarModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum Role {
        StorageKeyRole = Qt::UserRole + 1,
        IdentifierRole,
        SymbolRole,
        CountRole,
        SectionRole, // true on section headers
    };

    explicit SidebarModel(MainWindowModel& window, QObject* parent = nullptr);

    void refresh();
    // The row of a destination; invalid when it has none (no retired row, unknown category).
    QModelIndex indexOf(const SidebarDestination& destination) const;
    static std::optional<SidebarDestination> destinationAt(const QModelIndex& index);

    static QString identifierOf(const SidebarDestination& destination)
    {
        return QStringLiteral("vestaloom.sidebar.") + destination.storageKey();
    }

private:
    struct Row {
        SidebarDestination destination;
        QString title;
        QString symbol;
        std::optional<int> count;
    };
    QList<QList<Row>> rows() const;
    void fillSection(QStandardItem* section, const QList<Row>& rows);

    MainWindowModel& m_window;
};
