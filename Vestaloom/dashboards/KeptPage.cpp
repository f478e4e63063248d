#include "dashboards/KeptPage.h"

#include "models/MainWindowState.h"

#include <QVBoxLayout>

namespace
{
// Holds a window's page of one key, as a child of the window's state.
class PageKeeper : public QObject
{
public:
    PageKeeper(QObject* state, const QString& name)
        : QObject(state)
    {
        setObjectName(name);
    }
    ~PageKeeper() override
    {
        // A page parked when the state goes would outlive what it reads.
        if (page && page->isHidden())
            delete page.data();
    }

    QPointer<QWidget> page;
    KeptPage* kept = nullptr;
};
} // namespace

QObject* KeptPageHost::keep(MainWindowState& state, const QString& key, QWidget* parent, const Make& make)
{
    const QString name = QStringLiteral("kept-page-") + key;
    auto* keeper = static_cast<PageKeeper*>(state.findChild<QObject*>(name, Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new PageKeeper(&state, name);
    if (!keeper->page) {
        const auto [page, kept] = make();
        keeper->page = page;
        keeper->kept = kept;
        kept->setParked(true);
        page->hide();
        page->setParent(parent);
    }
    return keeper;
}

KeptPageHost::KeptPageHost(MainWindowState& state, const QString& key, QWidget* parent, const Make& make)
    : QWidget(parent)
{
    auto* keeper = static_cast<PageKeeper*>(keep(state, key, parent, make));
    m_keeper = keeper;
    m_page = keeper->page;
    m_kept = keeper->kept;
    setObjectName(m_page->objectName() + QStringLiteral(".host"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    m_page->show();
    m_kept->setParked(false);
}

bool KeptPageHost::holdsPage() const
{
    return m_keeper && m_page && m_page->parentWidget() == this;
}

void KeptPageHost::showEvent(QShowEvent* event)
{
    if (holdsPage())
        m_kept->setParked(false);
    QWidget::showEvent(event);
}

void KeptPageHost::hideEvent(QHideEvent* event)
{
    if (holdsPage())
        m_kept->setParked(true);
    QWidget::hideEvent(event);
}

KeptPageHost::~KeptPageHost()
{
    // Another host may have taken the page already (two changes of destination in one pass).
    if (!holdsPage() || !parentWidget())
        return;
    m_kept->setParked(true);
    m_page->hide();
    m_page->setParent(parentWidget());
}
