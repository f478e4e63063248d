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
#include "mainwindow/ScreenBackground.h"
#include "model/WarrantyItem.h"
#include "models/ItemRowsModel.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/EmptyStateView.h"
#include "store/VestaloomDisplayFormatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>
#include <algorithm>

ReferentialItemsListView::ReferentialItemsListView(
    AppServices& services, const QString& title, QList<WarrantyItem*> items, const QString& symbol, QWidget* parent)
    : QWidget(parent)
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
    auto* titleLabel = new QLabel(title, header);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(DSFont::pageTitle());
    titleLabel->setObjectName(MainWindowIds::referentialItems + QStringLiteral(".title"));
    double total = 0;
    for (const WarrantyItem* item : items)
        total += item->totalCost();
    const QString currency = VestaloomDisplayFormatting::rememberedParkCurrency(*services.defaults, QLocale());
    auto* summary = new QLabel(appText("%lld équipement(s) · %@ couvert(s)",
                                   { QString::number(items.size()), Formatting::currency(total, currency) }),
        header);
    summary->setTextFormat(Qt::PlainText);
    summary->setObjectName(MainWindowIds::referentialItems + QStringLiteral(".summary"));
    QPalette secondary = summary->palette();
    secondary.setColor(QPalette::WindowText, dsInkSecondary(palette()));
    summary->setPalette(secondary);
    texts->addWidget(titleLabel);
    texts->addWidget(summary);
    row->addLayout(texts);
    row->addStretch();
    layout->addWidget(header);

    std::sort(items.begin(), items.end(), WarrantyItemOrdering::byExpiration(services.calendar));
    if (items.isEmpty()) {
        layout->addWidget(
            new EmptyStateView(appText("Aucun équipement"), QString(), QStringLiteral("shippingbox"), this), 1);
        return;
    }
    m_model->setItems(items);
    m_list = new QListView(this);
    m_list->setObjectName(MainWindowIds::referentialItems + QStringLiteral(".list"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new ItemRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListView::activated, this,
        [this](const QModelIndex& i) { emit itemActivated(m_model->idAt(i.row())); });
    connect(m_list, &QListView::clicked, this,
        [this](const QModelIndex& i) { emit itemActivated(m_model->idAt(i.row())); });
}
