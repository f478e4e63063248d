// SharedContractsSection: the shared contracts covering the item, attached from a menu.
#pragma once

#include "design/DSFormSection.h"

#include <QUuid>
#include <functional>

class ItemFormViewModel;
class QToolButton;
class QVBoxLayout;
struct ItemEditorRecords;
namespace VestaloomSchemaV5
{
class SharedWarrantyExtension;
class WarrantyItem;
} // namespace VestaloomSchemaV5

// Two modes. For a stored item (item() gives it) the rows are the item's contracts, a contract
// chosen in the menu is attached at once through the form's repository, a row opens the contract
// and its cross asks to detach it (the editor confirms). For a new item the chosen contracts wait
// in the form's pending list until its first save; a row's cross removes it at once.
class SharedContractsSection : public DSFormSection
{
    Q_OBJECT
public:
    SharedContractsSection(ItemFormViewModel& form, const ItemEditorRecords& records,
        std::function<VestaloomSchemaV5::WarrantyItem*()> item, QWidget* parent = nullptr);

    void refresh();
    // The menu's choices, made again each time it opens.
    void rebuildMenu();

signals:
    void editRequested(const QUuid& contractId);
    void detachRequested(const QUuid& contractId);
    void newContractRequested();

private:
    QList<VestaloomSchemaV5::SharedWarrantyExtension*> listed() const;
    void choose(VestaloomSchemaV5::SharedWarrantyExtension* contract);
    QWidget* makeRow(VestaloomSchemaV5::SharedWarrantyExtension* contract, bool stored);

    ItemFormViewModel& m_form;
    const ItemEditorRecords& m_records;
    std::function<VestaloomSchemaV5::WarrantyItem*()> m_item;
    QVBoxLayout* m_rows;
    QToolButton* m_add;
};
