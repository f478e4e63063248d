#include "mainwindow/GlobalSearchView.h"

#include "analytics/GlobalSearchService.h"
#include "design/DSColor.h"
#include "design/DSFont.h"
#include "design/DSModifiers.h"
#include "design/DSSymbol.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "mainwindow/ScreenBackground.h"
#include "model/Brand.h"
#include "model/Buyer.h"
#include "model/ItemTag.h"
#include "model/Manufacturer.h"
#include "model/SharedWarrantyExtension.h"
#include "model/Vendor.h"
#include "models/LiveItemIndex.h"
#include "models/MainWindowModel.h"
#include "persistence/ModelContext.h"
#include "shell/AppStrings.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

GlobalSearchView::GlobalSearchView(MainWindowModel& window, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
    , m_field(new QLineEdit(this))
    , m_subtitle(new QLabel(this))
    , m_pages(new QStackedWidget(this))
    , m_placeholder(new QLabel(this))
    , m_list(new QTreeWidget(this))
{
    setObjectName(MainWindowIds::globalSearch);
    followScreenBackground(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 0);
    auto* title = new QLabel(appText("Rechercher"), this);
    title->setFont(DSFont::screenTitle());
    layout->addWidget(title);
    m_subtitle->setObjectName(MainWindowIds::globalSearch + QStringLiteral(".subtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    layout->addWidget(m_subtitle);
    m_field->setObjectName(MainWindowIds::globalSearchField);
    m_field->setPlaceholderText(appText("Nom, marque, N° de série, fabricant, OCR"));
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setClearButtonEnabled(true);
    m_field->setText(window.state().globalSearchText());
    layout->addWidget(m_field);
    m_placeholder->setObjectName(MainWindowIds::globalSearch + QStringLiteral(".placeholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_placeholder->setTextFormat(Qt::PlainText);
    m_list->setObjectName(MainWindowIds::globalSearch + QStringLiteral(".results"));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_pages->addWidget(m_placeholder);
    m_pages->addWidget(m_list);
    layout->addWidget(m_pages, 1);
    connect(m_field, &QLineEdit::textEdited, &window.state(), &MainWindowState::setGlobalSearchText);
    connect(&window.state(), &MainWindowState::globalSearchTextChanged, this, &GlobalSearchView::refresh);
    connect(&window, &MainWindowModel::countsChanged, this, &GlobalSearchView::refresh);
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QVariant hit = item->data(0, Qt::UserRole);
        if (!hit.isValid())
            return;
        const int group = item->data(0, Qt::UserRole + 1).toInt();
        if (group < m_results.groups.size() && hit.toInt() < m_results.groups.at(group).hits.size())
            open(m_results.groups.at(group).hits.at(hit.toInt()));
    });
    refresh();
}

QString GlobalSearchView::subtitle() const
{
    return m_results.isEmpty() ? QString() : appText("%lld résultat(s)", { QString::number(m_results.totalCount()) });
}

void GlobalSearchView::refresh()
{
    ModelContext* c = m_window.context();
    const QString query = m_window.state().globalSearchText();
    if (m_field->text() != query)
        m_field->setText(query);
    m_results = GlobalSearchService::search(query, m_window.live().index().items(), c->fetch<Manufacturer>(),
        c->fetch<Brand>(), c->fetch<Vendor>(), c->fetch<Buyer>(), c->fetch<ItemTag>(),
        c->fetch<SharedWarrantyExtension>());
    m_subtitle->setText(subtitle());
    m_list->clear();
    if (m_results.isEmpty()) {
        m_placeholder->setText(query.trimmed().isEmpty()
                ? appText("Cherchez dans tous vos équipements et référentiels.")
                : appText("Aucun résultat pour « %@ »", { query.trimmed() }));
        m_pages->setCurrentWidget(m_placeholder);
        return;
    }
    for (int g = 0; g < m_results.groups.size(); ++g) {
        const GlobalSearchGroup& group = m_results.groups[g];
        auto* header = new QTreeWidgetItem(m_list, { localizedTitle(group.kind) });
        header->setFlags(Qt::ItemIsEnabled);
        header->setFont(0, DSFont::eyebrow());
        for (int h = 0; h < group.hits.size(); ++h) {
            const GlobalSearchHit& hit = group.hits[h];
            auto* row = new QTreeWidgetItem(
                header, { hit.subtitle ? hit.title + QStringLiteral(" — ") + *hit.subtitle : hit.title });
            row->setIcon(0, DSSymbol::icon(symbol(group.kind)));
            row->setData(0, Qt::UserRole, h);
            row->setData(0, Qt::UserRole + 1, g);
        }
        if (group.isTruncated()) {
            auto* more = new QTreeWidgetItem(
                header, { appText("et %lld autre(s)", { QString::number(group.totalCount - group.hits.size()) }) });
            more->setFlags(Qt::ItemIsEnabled);
        }
    }
    m_list->expandAll();
    m_pages->setCurrentWidget(m_list);
}

void GlobalSearchView::open(const GlobalSearchHit& hit)
{
    m_window.openSearchHit(hit.kind, hit.objectID);
}
