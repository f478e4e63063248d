// The sheet that thanks the user for a tip, and the presenter that shows it while a tip is held.
#pragma once

#include "plans/Tip.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

// The heart, the title for the tip, the thanks, and "Fermer" (the default button).
class DSTipThanks : public QWidget
{
    Q_OBJECT
public:
    DSTipThanks(Tip tip, std::function<void()> fermer, QWidget* parent = nullptr);

    static QString title(Tip tip);
};

// Holds the optional tip: a tip opens a 420 × 320 window-modal sheet over the parent and plays
// the success feedback (successFeedback()), on every change to a tip; "Fermer", Return or closing
// the sheet clears the tip; clearing closes the sheet and plays nothing.
class DSTipThanksPresenter : public QObject
{
    Q_OBJECT
public:
    explicit DSTipThanksPresenter(QWidget* parent);

    std::optional<Tip> tip() const { return m_tip; }
    void setTip(std::optional<Tip> tip);
    QDialog* sheet() const { return m_sheet; }

signals:
    void tipChanged(std::optional<Tip> tip);
    void successFeedback();

private:
    QWidget* m_parent;
    std::optional<Tip> m_tip;
    QPointer<QDialog> m_sheet;
};
