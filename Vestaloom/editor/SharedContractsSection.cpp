/*
 * Lists the contracts attached to an item and lets the user add or remove them, whether or not the
 * item is stored yet. m_item() is asked again at each use, and its answer picks the source: the
 * item's own contracts or the form's pending list. A choice in the menu changes that source and
 * ends in refresh(), which rebuilds the rows. Opening a contract, creating one and detaching one
 * from a stored item are only signalled.
 */
#include "editor/SharedContractsSection.h"

#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "design/DSSymbolView.h"
#include "design/DSText.h"
#include "editor/ItemEditorRecords.h"
#include "editor/ItemEditorTexts.h"
#include "editor/ItemEditorWidgets.h"
#include "editor/ItemFormViewModel.h"
#include "editor/WarrantyItemRepository.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyItem.h"
#include "shell/ItemEditorIdentifiers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ItemEditorWidgets;

SharedContractsSection::SharedContractsSection(
    ItemFormViewModel& form, const ItemEditorRecords& records, std::function<WarrantyItem*()> item, QWidget* parent)
    : DSFormSection(QStringLiteral("Contrats de garantie (groupés)"), parent)
    , m_form(form)
    , m_records(records)
    , m_item(std::move(item))
    , m_rows(new QVBoxLayout)
    , m_add(new QToolButton)
{
    auto* band = new QWidget;
    auto* layout = new QVBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rows->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_rows);
    m_add->setObjectName(QLatin1String(ItemEditorIdentifiers::contractsMenu));
    m_add->setText(QString::fromUtf8("Ajouter un contrat de garantie…"));
    DSSymbol::setButtonSymbol(m_add, QStringLiteral("plus"));
    m_add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_add->setPopupMode(QToolButton::InstantPopup);
    m_add->setMenu(new QMenu(m_add));
    // Made when it opens: a choice of it changes what it offers, while its action still runs.
    connect(m_add->menu(), &QMenu::aboutToShow, this, &SharedContractsSection::rebuildMenu);
    layout->addWidget(m_add, 0, Qt::AlignLeft);
    addRow(band);
    refresh();
}

// Feeds both the rows and the menu, so the contracts that rebuildMenu() passes as already listed
// are the ones the user sees.
QList<SharedWarrantyExtension*> SharedContractsSection::listed() const
{
    if (WarrantyItem* item = m_item())
        return item->sharedExtensions();
    return m_form.contratsEnAttente();
}

void SharedContractsSection::refresh()
{
    // takeAt() gives up the layout item but leaves its widget alive, so both are disposed of here.
    // The widget is hidden at once because deleteLater() waits for the event loop. widget() is
    // used unchecked, so m_rows may hold nothing but widgets.
    while (QLayoutItem* row = m_rows->takeAt(0)) {
        row->widget()->hide();
        row->widget()->deleteLater(); // a row's button may be inside its click
        delete row;
    }
    // Each row keeps this answer in its click handler, so refresh() has to run again once a new
    // item has been stored.
    const bool stored = m_item() != nullptr;
    const QList<SharedWarrantyExtension*> contracts = listed();
    for (SharedWarrantyExtension* contract : contracts)
        m_rows->addWidget(makeRow(contract, stored));
}

void SharedContractsSection::rebuildMenu()
{
    QMenu* menu = m_add->menu();
    menu->clear();
    const QList<SharedWarrantyExtension*> offered
        = ItemEditorTexts::availableContracts(m_records.sharedContracts, listed());
    for (SharedWarrantyExtension* contract : offered) {
        // The action keeps the id rather than the pointer and looks the contract up again when it
        // is triggered. If the records no longer hold that id, nothing happens.
        const QUuid id = contract->id();
        menu->addAction(contract->contractName(), this, [this, id] {
            for (SharedWarrantyExtension* c : m_records.sharedContracts)
                if (c->id() == id)
                    return choose(c);
        });
    }
    if (!offered.isEmpty())
        menu->addSeparator();
    menu->addAction(QString::fromUtf8("Nouveau contrat…"), this, &SharedContractsSection::newContractRequested);
}

// For a stored item the contract is attached at once, provided the form has a repository;
// otherwise it joins a copy of the pending list, which is then set back on the form. The rows are
// redrawn from the source in both cases, so they also show the actual state after a failed attach.
void SharedContractsSection::choose(SharedWarrantyExtension* contract)
{
    if (WarrantyItem* item = m_item()) {
        if (WarrantyItemRepository* repository = m_form.repository())
            repository->attach(contract, item); // a failure is reported by the repository
    } else {
        QList<SharedWarrantyExtension*> pending = m_form.contratsEnAttente();
        pending.append(contract);
        m_form.setContratsEnAttente(pending);
    }
    refresh();
}

QWidget* SharedContractsSection::makeRow(SharedWarrantyExtension* contract, bool stored)
{
    const QUuid id = contract->id();
    auto* row = new QWidget;
    row->setObjectName(
        QLatin1String(ItemEditorIdentifiers::contractRow) + QLatin1Char('.') + id.toString(QUuid::WithoutBraces));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* label = new QWidget(row);
    auto* labelLayout = new QHBoxLayout(label);
    labelLayout->setContentsMargins(0, 0, 0, 0);
    labelLayout->addWidget(new DSSymbolView(QStringLiteral("doc.text"), 16, &dsInk, label));
    labelLayout->addWidget(plainLabel(contract->contractName(), label));
    labelLayout->addWidget(new DSText(contract->providerName(), &DSFont::rowSubtitle, &dsInkSecondary, label));
    labelLayout->addStretch();
    if (stored) {
        labelLayout->addWidget(new DSSymbolView(QStringLiteral("chevron.right"), 12, &dsInkTertiary, label));
        auto* open = new QPushButton(row);
        open->setObjectName(QLatin1String(ItemEditorIdentifiers::contractOpen));
        open->setFlat(true);
        open->setAccessibleName(contract->contractName());
        auto* openLayout = new QHBoxLayout(open);
        openLayout->setContentsMargins(4, 0, 4, 0);
        openLayout->addWidget(label);
        // Mouse events pass through the label to the button around it, so a click on the name or
        // the icon presses the button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // QPushButton derives its size hint from its own text and icon, both empty here, and not
        // from the layout inside it. The height is therefore taken from the label: a hint of 20
        // gives a minimum of 24.
        open->setMinimumHeight(label->sizeHint().height() + 4);
        connect(open, &QPushButton::clicked, this, [this, id] { emit editRequested(id); });
        layout->addWidget(open, 1);
    } else {
        layout->addWidget(label, 1);
    }
    auto* detach = new QToolButton(row);
    detach->setObjectName(QLatin1String(ItemEditorIdentifiers::contractDetach));
    DSSymbol::setButtonSymbol(detach, QStringLiteral("xmark.circle"));
    dsDestructiveRole(detach);
    detach->setAutoRaise(true);
    detach->setAccessibleName(QStringLiteral("Détacher ce contrat"));
    detach->setToolTip(QStringLiteral("Détacher ce contrat"));
    // For a stored item nothing changes until the signal is handled. For a pending one, refresh()
    // discards this very row while its click is still running, which works because the deletion is
    // deferred and id and stored are captured by value.
    connect(detach, &QToolButton::clicked, this, [this, id, stored] {
        if (stored) {
            emit detachRequested(id);
            return;
        }
        QList<SharedWarrantyExtension*> pending = m_form.contratsEnAttente();
        pending.removeIf([&](const SharedWarrantyExtension* c) { return c->id() == id; });
        m_form.setContratsEnAttente(pending);
        refresh();
    });
    layout->addWidget(detach);
    return row;
}
