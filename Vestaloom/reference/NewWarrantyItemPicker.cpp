/*
 * Fills a list once with the stored items and turns the chosen row into a saved warranty. A click
 * and a key press both end in choose(), which receives only an id and looks the item up again, so
 * no row holds a pointer that could go stale. There the warranty is inserted, linked to the item
 * and saved, and only then does the sheet close and emit created(). An id without an item, or a
 * failed save, returns early with the sheet open and no signal.
 */
#include "reference/NewWarrantyItemPicker.h"

#include "design/DSSymbol.h"
#include "model/DeviceWarranty.h"
#include "model/Manufacturer.h"
#include "model/WarrantyItem.h"
#include "reference/ReferenceEditorSheet.h"
#include "reference/ReferenceIdentifiers.h"
#include "reference/ReferenceRecords.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/FailedSaveReporter.h"
#include "shell/FormHelpers.h"
#include "store/ReferenceDataRepository.h"
#include "text/TextKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

NewWarrantyItemPicker::NewWarrantyItemPicker(AppServices& services, QWidget* parent)
    : QDialog(parent)
    , m_services(services)
    , m_list(new QListWidget(this))
{
    setWindowTitle(appText("Nouvelle garantie"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(sheetHeading(windowTitle(), this));
    m_list->setUniformItemSizes(true);
    m_list->setIconSize(QSize(16, 16));
    layout->addWidget(m_list, 1);
    auto* cancel = new QPushButton(appText("Annuler"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Return could then press
    // this one.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Without a context the sheet opens with an empty list.
    const QList<WarrantyItem*> items = services.context
        ? SwiftDataReferenceDataRepository(*services.context).fetchSorted(&WarrantyItem::title)
        : QList<WarrantyItem*>();
    for (const WarrantyItem* item : items) {
        auto* row = new QListWidgetItem(DSSymbol::icon(item->categorySymbol()), item->title(), m_list);
        row->setData(Qt::UserRole, item->id());
        // A screen reader names the row by its title; the identifier is for tests and scripts.
        row->setData(Qt::AccessibleTextRole, item->title());
        row->setData(ReferenceIds::rowIdentifierRole, ReferenceIds::warrantyItem + TextKit::uuidText(item->id()));
    }
    connect(m_list, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* row) { choose(row->data(Qt::UserRole).toUuid()); });
    m_list->installEventFilter(this);
    setMinimumSize(420, 360);
    resize(480, 420);
}

bool NewWarrantyItemPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            if (const QListWidgetItem* row = m_list->currentItem())
                choose(row->data(Qt::UserRole).toUuid());
            // The key is consumed even with no current row, so Return does not travel on to the
            // dialog's own key handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NewWarrantyItemPicker::choose(const QUuid& id)
{
    ModelContext* context = m_services.context;
    WarrantyItem* item = recordById<WarrantyItem>(context, id);
    if (!item)
        return;
    const Manufacturer* maker = item->manufacturer();
    const QString provider = maker ? maker->name() : item->brandName();
    auto* warranty = context->insert(std::make_unique<DeviceWarranty>(QUuid::createUuid(), WarrantyKind::manufacturer,
        provider, item->purchaseDate(), item->initialExpirationDate(m_services.calendar), std::nullopt, std::nullopt,
        std::nullopt));
    // Linking before the save puts the new record and its place in the item into the same save.
    item->appendWarranty(warranty);
    const QUuid warrantyId = warranty->id();
    try {
        context->save();
    } catch (const std::exception& error) {
        m_services.failedSaves->report(*context, error, this);
        return;
    }
    // The sheet is hidden before the signal goes out, so a directly connected slot can open
    // another window without this one in the way.
    accept();
    emit created(warrantyId);
}
