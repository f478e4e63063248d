// RepairsDashboardModel: the count of cases per state and the open cases, newest opening first.
#pragma once

#include "model/RepairCaseStatus.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <optional>

class Calendar;
class QDateTime;

class DashboardPark;
class MainWindowState;
struct AppServices;

// Reads every repair case of the main context, recomputed on each store change notice of the
// cases, their events or the items (changed). The chosen case is the window's browsed repair
// case; "Nouveau dossier" raises the window's editor flag. Writes nothing to the store.
class RepairsDashboardModel : public QObject
{
    Q_OBJECT
public:
    struct OpenCase {
        QUuid id;
        QString symbol; // "wrench.and.screwdriver" for a repair, "shield.lefthalf.filled" for a claim
        QString title; // the item's title, or "Appareil inconnu"
        QString subtitle; // "kind · status"
        QString days; // "N jour(s)"
    };

    RepairsDashboardModel(AppServices& services, MainWindowState& state, QObject* parent = nullptr);

    qint64 count(RepairCaseStatus status) const { return m_counts.value(int(status)); }
    const QList<OpenCase>& openCases() const { return m_open; }
    QString subtitle() const;

    std::optional<QUuid> chosen() const;
    void choose(const std::optional<QUuid>& id);
    void startNewCase();
    void refresh();

    // Whole days from the opening to now in the calendar; never below 0 for an opening in the past.
    static qint64 daysOpen(const QDateTime& openedAt, const QDateTime& now, const Calendar& calendar);

signals:
    void changed();
    void chosenChanged();

private:
    AppServices& m_services;
    MainWindowState& m_state;
    DashboardPark& m_park; // the items' titles
    QList<qint64> m_counts;
    QList<OpenCase> m_open;
};
