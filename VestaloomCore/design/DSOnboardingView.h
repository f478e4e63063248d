// The onboarding tour: one step at a time, a counter with a progress bar, back/next/finish/skip.
#pragma once

#include "design/DSOnboardingTour.h"

#include <QWidget>
#include <functional>

class DSOutlineButton;
class DSText;
class QBoxLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The index starts at 0 and lives with the view; the view never ends itself: "Terminer" on the
// last step and "Passer la visite" on the others call `onFinish`, and the owner removes the view.
// The right and left arrow keys move between steps (the right arrow never finishes) and are
// always reported as handled.
class DSOnboardingView : public QWidget
{
    Q_OBJECT
public:
    using Invitation = std::function<QWidget*()>;

    DSOnboardingView(const QList<DSOnboardingStep>& steps, Invitation invitationLivret, std::function<void()> onFinish,
        QWidget* parent = nullptr);

    int currentIndex() const { return m_index; }
    // The step shown: the one at min(index, number of steps − 1).
    const DSOnboardingStep& shownStep() const;

    void goNext(); // the button's action: finishes on the last step
    void goPrevious();

signals:
    void currentIndexChanged(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool handleArrow(int key);
    void setIndex(int index);
    void showStep();
    void layoutButtons();

    QList<DSOnboardingStep> m_steps;
    Invitation m_invitation;
    std::function<void()> m_onFinish;
    int m_index = 0;

    QWidget* m_stepHost;
    QVBoxLayout* m_stepLayout;
    QWidget* m_stepContent = nullptr;
    DSText* m_counter;
    QProgressBar* m_progress;
    QWidget* m_buttonHost;
    QBoxLayout* m_buttons;
    DSOutlineButton* m_previous;
    DSOutlineButton* m_next;
    QPushButton* m_skip;
};
