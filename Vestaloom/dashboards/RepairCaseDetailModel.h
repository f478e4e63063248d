// RepairCaseDetailModel: one repair case as its detail page shows and changes it.
#pragma once

#include "analytics/RepairVerdict.h"
#include "model/RepairCaseStatus.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <optional>

class MainWindowState;
class QWidget;
class RepairCase;
class RepairCaseEvent;
struct AppServices;
namespace VestaloomSchemaV5
{
class WarrantyItem;
}

// The case is found by id in the main context at each read, so every save made elsewhere shows
// at once (changed). Writes: the quote (saved at each change), a move to another status (the case
// and one new event in the same save), the deletion with the history. A failed save or delete goes
// to the failed-save reporter, which rolls the context back. No widget.
class RepairCaseDetailModel : public QObject
{
    Q_OBJECT
public:
    struct Detail {
        QString label;
        QString value;
    };

    RepairCaseDetailModel(
        AppServices& services, MainWindowState* state, const QUuid& caseId, QObject* parent = nullptr);

    // The parent of the failure alert.
    void setAlertParent(QWidget* widget) { m_alertParent = widget; }

    RepairCase* repairCase() const;
    VestaloomSchemaV5::WarrantyItem* item() const;
    QString navigationTitle() const; // the item's title, or "Réparations"
    QString headerTitle() const; // the item's title, or "Appareil inconnu"
    QString headerSubtitle() const; // "kind · status"
    QList<Detail> details() const;
    QString summary() const;

    bool showsQuote() const { return item() != nullptr; }
    std::optional<double> cost() const;
    void setCost(const std::optional<double>& cost);
    std::optional<RepairVerdict> verdict() const;
    QString currency() const;

    // Every other status while the case is open; none once closed.
    QList<RepairCaseStatus> moves() const;
    void move(RepairCaseStatus status);

    const QList<RepairCaseEvent*>& history() const { return m_history; }
    void loadHistory();

    // Deletes the case and its events; the window's selection is then cleared.
    void remove();

signals:
    void changed();

private:
    void report(const std::exception& error);

    AppServices& m_services;
    QPointer<MainWindowState> m_state;
    QUuid m_caseId;
    QList<RepairCaseEvent*> m_history;
    QWidget* m_alertParent = nullptr;
};
