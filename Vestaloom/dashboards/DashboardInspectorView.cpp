/*
 * Lays out the inspector: a title with its reset button, then either the list of items or a
 * message that there are none. The view decides nothing about the content. Its refresh() copies
 * the model's title, items and flags into the widgets each time the model emits changed(), and a
 * click on the button goes straight to the model's reset().
 */
#include "dashboards/DashboardInspectorView.h"

#include "dashboards/DashboardIdentifiers.h"
#include "dashboards/DashboardInspectorModel.h"
#include "design/DSFont.h"
#include "mainwindow/RuledItemRowDelegate.h"
#include "models/ItemRowsModel.h"
#include "shell/AppServices.h"
#include "shell/AppStrings.h"
#include "shell/EmptyStateView.h"
#include "shell/ItemRowsListView.h"
#include "shell/ScreenBackground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

DashboardInspectorView::DashboardInspectorView(AppServices& services, MainWindowState& state, QWidget* parent)
    : QWidget(parent)
    , m_model(new DashboardInspectorModel(services, state, this))
    , m_rows(new ItemRowsModel(services.context, services.calendar, services.now, this))
    , m_title(new QLabel(this))
    , m_reset(new QPushButton(appText("Réinitialiser"), this))
    , m_list(new ItemRowsListView(this))
    , m_empty(new EmptyStateView(appText("Aucun appareil"), QString(), QStringLiteral("shippingbox"), this))
{
    setObjectName(DashboardIds::inspector);
    setMinimumWidth(280);
    followScreenBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(14);
    auto* header = new QHBoxLayout;
    m_title->setObjectName(DashboardIds::inspectorTitle);
    // The title can hold a category or brand name; as plain text, a name containing markup is
    // shown letter for letter instead of being formatted.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(DSFont::style(DSTextStyle::title2, QFont::Bold));
    m_title->setWordWrap(true);
    header->addWidget(m_title, 1);
    m_reset->setObjectName(DashboardIds::inspectorReset);
    m_reset->setFlat(true);
    header->addWidget(m_reset);
    layout->addLayout(header);
    m_list->setObjectName(DashboardIds::inspectorList);
    m_list->setModel(m_rows);
    // Each row with a divider under it, 10 points on either side.
    m_list->setItemDelegate(new RuledItemRowDelegate(10, 10, RuledItemRowDelegate::LastRow::ruled, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    // Rows cannot be selected in this list.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Kept visible so that the rows' width does not change when a selection lists more or fewer
    // items.
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_list, 1);
    m_empty->setObjectName(DashboardIds::inspectorEmpty);
    layout->addWidget(m_empty, 1);
    connect(m_reset, &QPushButton::clicked, m_model, &DashboardInspectorModel::reset);
    connect(m_model, &DashboardInspectorModel::changed, this, &DashboardInspectorView::refresh);
    // The model filled itself in its own constructor, before the connection above existed, so its
    // first values have to be fetched here.
    refresh();
}

void DashboardInspectorView::refresh()
{
    m_title->setText(m_model->title());
    m_title->setAccessibleName(m_model->title());
    m_reset->setVisible(m_model->canReset());
    m_rows->setItems(m_model->items());
    // While the items are pending, the list stands empty without saying there are none.
    const bool empty = m_model->items().isEmpty() && !m_model->pending();
    // With no items the list gives up its height, and the message, which has the same stretch,
    // takes the space. QWIDGETSIZE_MAX is Qt's default maximum and lifts the limit again.
    m_list->setMaximumHeight(empty ? 0 : QWIDGETSIZE_MAX);
    m_empty->setVisible(empty);
}
