/*
 * Searches the records for the text held in the window's state and shows the hits, or a
 * placeholder when there are none. Typing writes to the state, whose change signal runs refresh;
 * refresh brings the field in line, searches again and replaces the body. A change of the window's
 * counts runs refresh too, so the hits follow the data. A chosen hit comes back through open, one
 * turn of the event loop later.
 */
#include "mainwindow/GlobalSearchView.h"

#include "analytics/GlobalSearchService.h"
#include "design/DSFont.h"
#include "design/DSSearchResults.h"
#include "mainwindow/MainWindowIdentifiers.h"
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
#include "shell/ScreenBackground.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

GlobalSearchView::GlobalSearchView(MainWindowModel& window, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
    , m_field(new QLineEdit(this))
    , m_subtitle(new QLabel(this))
    , m_body(new QScrollArea(this))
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
    // The field starts from the state's text, so a view made again shows the query that was
    // running.
    m_field->setText(window.state().globalSearchText());
    layout->addWidget(m_field);
    m_body->setObjectName(MainWindowIds::globalSearch + QStringLiteral(".results"));
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_body, 1);
    // textEdited fires for the user's edits and not for setText, so the text refresh puts in the
    // field is not sent back to the state.
    connect(m_field, &QLineEdit::textEdited, &window.state(), &MainWindowState::setGlobalSearchText);
    connect(&window.state(), &MainWindowState::globalSearchTextChanged, this, &GlobalSearchView::refresh);
    connect(&window, &MainWindowModel::countsChanged, this, &GlobalSearchView::refresh);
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
    // While the user types, the two texts are already equal and the field is left alone. setText
    // would move the cursor to the end, in the way of an edit in the middle of the query.
    if (m_field->text() != query)
        m_field->setText(query);
    m_results = GlobalSearchService::search(query, m_window.live().index().items(), c->fetch<Manufacturer>(),
        c->fetch<Brand>(), c->fetch<Vendor>(), c->fetch<Buyer>(), c->fetch<ItemTag>(),
        c->fetch<SharedWarrantyExtension>());
    m_subtitle->setText(subtitle());
    // No subtitle takes no room: the field stays under the title.
    m_subtitle->setVisible(!m_subtitle->text().isEmpty());
    // Both views are built from one result set; a new one replaces the old in the scroll area.
    QWidget* body = m_results.isEmpty() ? static_cast<QWidget*>(new DSSearchPlaceholder(query, false))
                                        : new DSSearchResultsList(m_results, [this](const GlobalSearchHit& hit) {
                                              // Later, from the event loop: opening may change the destination and
                                              // remove this view.
                                              QMetaObject::invokeMethod(
                                                  this, [this, hit] { open(hit); }, Qt::QueuedConnection);
                                          });
    followScreenBackground(body);
    // takeWidget hands the old body back to the caller, which must then delete it; on the first
    // refresh it gives null and the delete does nothing. The old list is destroyed at once, so
    // refresh must not be reached directly from one of its click handlers.
    delete m_body->takeWidget();
    m_body->setWidget(body);
}

void GlobalSearchView::open(const GlobalSearchHit& hit)
{
    // The hit is a copy held by the queued call, so a refresh that replaces m_results in between
    // does not disturb it. If the view is destroyed first, Qt drops the call.
    m_window.openSearchHit(hit.kind, hit.objectID);
}
