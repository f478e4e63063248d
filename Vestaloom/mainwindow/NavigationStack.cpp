/*
 * Keeps the pages in a QStackedWidget: index 0 is the root, the last index is the page on show,
 * and removed pages are destroyed.
 */
#include "mainwindow/NavigationStack.h"

#include <QStackedWidget>
#include <QVBoxLayout>

NavigationStack::NavigationStack(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages, 1);
}

void NavigationStack::setRoot(QWidget* root)
{
    // Everything goes, the old root included, so the new root must not be a page already in the
    // stack.
    while (m_pages->count() > 0) {
        QWidget* page = m_pages->widget(m_pages->count() - 1);
        m_pages->removeWidget(page);
        // Deferred, since the call may come from a signal of this very page.
        page->deleteLater();
    }
    m_root = root;
    m_pages->addWidget(root);
}

void NavigationStack::push(QWidget* page)
{
    m_pages->addWidget(page);
    m_pages->setCurrentWidget(page);
}

void NavigationStack::pop()
{
    // The root stays: at depth 1, or 0 before setRoot, nothing happens.
    if (m_pages->count() <= 1)
        return;
    QWidget* page = m_pages->widget(m_pages->count() - 1);
    m_pages->removeWidget(page);
    page->deleteLater();
    m_pages->setCurrentIndex(m_pages->count() - 1);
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
