// WarrantySection: the item's warranties as drafts, one tab per kind, with the coverage footer.
#pragma once

#include "calendar/Calendar.h"
#include "design/DSFormSection.h"
#include "editor/ItemFormViewModel.h"

#include <QHash>
#include <QList>
#include <QUuid>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// Every control edits its draft in place in the form. The rows are built again only when what
// they are made of changes (the tab, the drafts shown, a document attached or removed); any other
// change of a draft is drawn into the rows as they stand, so a field keeps its focus while typed in.
// A deletion or a document is only asked for: the editor confirms and picks the file.
class WarrantySection : public DSFormSection
{
    Q_OBJECT
public:
    WarrantySection(ItemFormViewModel& form, const Calendar& calendar, QWidget* parent = nullptr);

    WarrantyKind tab() const { return m_tab; }
    void setTab(WarrantyKind kind);
    // After a change of the form's drafts.
    void refresh();

signals:
    void documentRequested(const QUuid& draftId);
    void deletionRequested(const QUuid& draftId);

private:
    struct Row {
        QUuid id;
        QLineEdit* provider = nullptr; // null for a legal draft
        QLabel* legalProvider = nullptr;
        QDateEdit* start = nullptr;
        QDateEdit* end = nullptr;
        QLineEdit* contract = nullptr;
        QComboBox* alert = nullptr;
        QLabel* sellerNote = nullptr;
    };

    void rebuildTabs();
    void rebuildRows();
    void drawRow(const Row& row, const WarrantyDraft& draft);
    QWidget* makeRow(const WarrantyDraft& draft, Row& row);
    void edit(const QUuid& id, const std::function<void(WarrantyDraft&)>& change);
    QList<QVariant> shape() const;

    ItemFormViewModel& m_form;
    Calendar m_calendar;
    WarrantyKind m_tab = WarrantyKind::manufacturer;
    QList<WarrantyKind> m_kinds;
    QWidget* m_tabBar;
    QButtonGroup* m_tabs;
    QVBoxLayout* m_rowsLayout;
    QList<Row> m_rows;
    QList<QVariant> m_shape;
};
