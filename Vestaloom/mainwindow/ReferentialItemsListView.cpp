/*
 * Shows a header with title, count and total above a list of items, or an empty state when there
 * are none. The page stores no record, just two functions that give the title and the items;
 * reload() calls them and rewrites header, rows and visible page together. It runs once at the end
 * of the constructor and again on each of the context's two change signals. Choosing a row emits
 * the item's id and leaves navigation to the host.
 */
#include "mainwindow/ReferentialItemsListView.h"

#include "analytics/WarrantyItemOrdering.h"
#include "defaults/UserDefaults.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "format/Formatting.h"
#include "mainwindow/ItemRowDelegate.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "model/WarrantyItem.h"
#include "models/ItemRowsModel.h"
#include "persistence/ModelContext.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/EmptyStateView.h"
#include "shell/ItemRowsListView.h"
#include "shell/ScreenBackground.h"
#include "store/VestaloomDisplayFormatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

// A fixed title is wrapped in a function that returns its own copy, so reload() has one path for
// both constructors.
ReferentialItemsListView::ReferentialItemsListView(
    AppServices& services, const QString& title, Items items, const QString& symbol, QWidget* parent)
    : ReferentialItemsListView(services, Title([title] { return title; }), std::move(items), symbol, parent)
{
}

ReferentialItemsListView::ReferentialItemsListView(
    AppServices& services, Title title, Items items, const QString& symbol, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_title(std::move(title))
    , m_items(std::move(items))
    , m_model(new ItemRowsModel(services.context, services.calendar, services.now, this))
{
    setObjectName(MainWindowIds::referentialItems);
    followScreenBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(18, 14, 18, 14);
    row->setSpacing(14);
    auto* icon = new QLabel(header);
    icon->setPixmap(DSSymbol::pixmap(symbol, 42, dsInkSecondary(palette()), devicePixelRatioF()));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    m_titleLabel = new QLabel(header);
    // Names are typed by the user; plain text keeps anything that looks like markup from being
    // interpreted.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(DSFont::pageTitle());
    m_titleLabel->setObjectName(MainWindowIds::referentialItems + QStringLiteral(".title"));
    m_summary = new QLabel(header);
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setObjectName(MainWindowIds::referentialItems + QStringLiteral(".summary"));
    QPalette secondary = m_summary->palette();
    secondary.setColor(QPalette::WindowText, dsInkSecondary(palette()));
    m_summary->setPalette(secondary);
    texts->addWidget(m_titleLabel);
    texts->addWidget(m_summary);
    row->addLayout(texts);
    row->addStretch();
    layout->addWidget(header);

    m_content = new QStackedWidget(this);
    m_list = new ItemRowsListView(m_content);
    m_list->setObjectName(MainWindowIds::referentialItems + QStringLiteral(".list"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ItemRowDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_empty = new EmptyStateView(appText("Aucun équipement"), QString(), QStringLiteral("shippingbox"), m_content);
    m_content->addWidget(m_list);
    m_content->addWidget(m_empty);
    layout->addWidget(m_content, 1);
    // Keyboard activation arrives through this signal, a single click through the next one; both
    // look the id up by the row's position in the model.
    connect(m_list, &QListView::activated, this,
        [this](const QModelIndex& i) { emit itemActivated(m_model->idAt(i.row())); });
    connect(m_list, &QListView::clicked, this,
        [this](const QModelIndex& i) { emit itemActivated(m_model->idAt(i.row())); });

    // Any record may be the one shown, or what its rows show of an item (a brand's name).
    connect(services.context, &ModelContext::didSave, this, &ReferentialItemsListView::reload);
    connect(services.context, &ModelContext::objectsDidChange, this, &ReferentialItemsListView::reload);
    // Comes last because it writes to the labels, the model and the stacked pages created above.
    reload();
}

QString ReferentialItemsListView::title() const
{
    // Read from the label, so after the record's deletion it still gives the last name shown.
    return m_titleLabel->text();
}

QString ReferentialItemsListView::summary() const
{
    return m_summary->text();
}

void ReferentialItemsListView::reload()
{
    // An empty title leaves the label untouched; a missing function counts as an empty title.
    if (const QString title = m_title ? m_title() : QString(); !title.isEmpty())
        m_titleLabel->setText(title);
    QList<WarrantyItem*> items = m_items ? m_items() : QList<WarrantyItem*>();
    // Null and deleted items go first, because the sum and the sort below read every item left.
    items.removeIf([](const WarrantyItem* item) { return !item || item->isDeleted(); });
    double total = 0;
    for (const WarrantyItem* item : std::as_const(items))
        total += item->totalCost();
    const QString currency = VestaloomDisplayFormatting::rememberedParkCurrency(*m_services.defaults, QLocale());
    // The arguments fill the placeholders in order, count then amount: items costing 100, 50 and
    // 25 give "3" and 175 written in the remembered currency.
    m_summary->setText(appText("%lld équipement(s) · %@ couvert(s)",
        { QString::number(items.size()), Formatting::currency(total, currency) }));
    // Sorted before the model gets them, since an unchanged order is what lets the list keep its
    // scroll and current row.
    std::sort(items.begin(), items.end(), WarrantyItemOrdering::byExpiration(m_services.calendar));
    // The same rows in the same order keep the list as it is (its scroll, its current row) and
    // are only drawn again.
    m_model->setItems(items);
    // With no items the header stays, showing a count of 0, and just the area below it changes.
    m_content->setCurrentWidget(items.isEmpty() ? m_empty : static_cast<QWidget*>(m_list));
}
