// The detail column's stack: a root page and pages pushed over it; a pushed page brings its own
// way back.
#pragma once

#include <QWidget>

class QStackedWidget;

class NavigationStack : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationStack(QWidget* parent = nullptr);

    // Pops every pushed page and shows the new root (the stack takes ownership).
    void setRoot(QWidget* root);
    void push(QWidget* page);
    void pop();
    void popToRoot();
    int depth() const;
    QWidget* root() const { return m_root; }
    QWidget* top() const;

private:
    QStackedWidget* m_pages;
    QWidget* m_root = nullptr;
};
