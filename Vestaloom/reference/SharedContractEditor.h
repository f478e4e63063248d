// The editor sheet of a shared warranty contract.
#pragma once

#include "reference/ReferenceEditorSheet.h"

#include <QDateTime>
#include <QSet>
#include <optional>

class DocumentAttachmentRow;
class DSAmountField;
class QListWidget;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

// Name (required once trimmed of blanks and tabs; the name and the provider are stored as typed),
// provider, period, cost, covered items (every item of the store, by title), document and notes.
class SharedContractEditor : public ReferenceEditorSheet
{
    Q_OBJECT
public:
    SharedContractEditor(AppServices& services, std::optional<QUuid> contract, std::optional<QUuid> preselectedItem,
        QWidget* parent = nullptr);

    const QSet<QUuid>& selectedItemIDs() const { return m_selected; }
    QListWidget* itemList() const { return m_items; }
    // Turns the switch of an item as the user would.
    void setItemSelected(const QUuid& item, bool on);
    DocumentAttachmentRow* document() const { return m_document; }

protected:
    QUuid write(ModelContext& context) override;

private:
    std::optional<QUuid> m_contract;
    QLineEdit* m_name;
    QLineEdit* m_provider;
    QDateTime m_startValue;
    QDateTime m_endValue;
    DSAmountField* m_cost;
    QSet<QUuid> m_selected;
    QListWidget* m_items = nullptr;
    DocumentAttachmentRow* m_document;
    QPlainTextEdit* m_notes;
};
