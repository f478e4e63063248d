#include "mainwindow/NavigationStack.h"

#include "design/DSSymbol.h"
#include "mainwindow/MainWindowIdentifiers.h"
#include "shell/AppStrings.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

NavigationStack::NavigationStack(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_back(new QToolButton(this))
    , m_backBar(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout(m_backBar);
    bar->setContentsMargins(8, 4, 8, 4);
    m_back->setObjectName(MainWindowIds::detailBack);
    m_back->setText(appText("Retour"));
    m_back->setAccessibleName(appText("Retour"));
    DSSymbol::setButtonSymbol(m_back, QStringLiteral("chevron.left"));
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back->setAutoRaise(true);
    bar->addWidget(m_back);
    bar->addStretch();
    layout->addWidget(m_backBar);
    layout->addWidget(m_pages, 1);
    m_backBar->hide();
    connect(m_back, &QToolButton::clicked, this, &NavigationStack::pop);
}

void NavigationStack::setRoot(QWidget* root)
{
    while (m_pages->count() > 0) {
        QWidget* page = m_pages->widget(m_pages->count() - 1);
        m_pages->removeWidget(page);
        page->deleteLater();
    }
    m_root = root;
    m_pages->addWidget(root);
    m_backBar->hide();
}

void NavigationStack::push(QWidget* page)
{
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
    m_backBar->show();
}

void NavigationStack::pop()
{
    if (m_pages->count() <= 1)
        return;
    QWidget* page = m_pages->widget(m_pages->count() - 1);
    m_pages->removeWidget(page);
    page->deleteLater();
    m_pages->setCurrentIndex(m_pages->count() - 1);
    m_backBar->setVisible(m_pages->count() > 1);
}

void NavigationStack::popToRoot()
{
    while (m_pages->count() > 1)
        pop();
}

int NavigationStack::depth() const
{
    return m_pages->count();
}

QWidget* NavigationStack::top() const
{
    return m_pages->currentWidget();
}
