// RepairCaseEditorModel: the new repair case being typed, and its save with the first event.
#pragma once

#include "model/RepairCaseKind.h"

#include <QList>
#include <QObject>
#include <QUuid>
#include <optional>

struct AppServices;
class QWidget;

// Offers the items of the main context in the order of its query; the first one is chosen at
// the start. save() writes the case (reported, no closing date, no cost, "EUR") and its first
// event in one save; a failed save goes to the failed-save reporter (rolled back) and the typed
// values stay. No widget.
class RepairCaseEditorModel : public QObject
{
    Q_OBJECT
public:
    struct Choice {
        QUuid id;
        QString title;
    };

    RepairCaseEditorModel(AppServices& services, std::optional<QUuid> itemId = std::nullopt, QObject* parent = nullptr);

    void setAlertParent(QWidget* widget) { m_alertParent = widget; }

    const QList<Choice>& items() const { return m_items; }
    const std::optional<QUuid>& item() const { return m_item; }
    void setItem(const std::optional<QUuid>& id);
    RepairCaseKind kind() const { return m_kind; }
    void setKind(RepairCaseKind kind) { m_kind = kind; }
    void setSummary(const QString& text) { m_summary = text; }
    void setProviderName(const QString& text) { m_providerName = text; }
    void setReferenceNumber(const QString& text) { m_referenceNumber = text; }

    bool canSave() const { return m_item.has_value(); }
    // Empty while an item is chosen.
    QString hint() const;
    // True when the case was saved.
    bool save();

signals:
    void itemChanged();

private:
    AppServices& m_services;
    QList<Choice> m_items;
    std::optional<QUuid> m_item;
    RepairCaseKind m_kind = RepairCaseKind::repair;
    QString m_summary;
    QString m_providerName;
    QString m_referenceNumber;
    QWidget* m_alertParent = nullptr;
};
