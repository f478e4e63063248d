// Turns a due review request into the platform's review request.
#include "plans/ReviewRequestPresenter.h"

#include "plans/ReviewPrompt.h"
#include "standins/StoreReview.h"

ReviewRequestPresenter::ReviewRequestPresenter(
    ReviewPrompt& prompt, std::function<void()> requestReview, QObject* parent)
    : QObject(parent)
    , m_prompt(prompt)
    , m_requestReview(requestReview ? std::move(requestReview) : std::function<void()>(StoreReview::requestReview))
{
    // On one thread this connection is direct, so the claim and the review request both run inside
    // itemAdded(), before it returns.
    connect(&m_prompt, &ReviewPrompt::pendingRequestChanged, this, &ReviewRequestPresenter::onPendingRequestChanged);
}

void ReviewRequestPresenter::onPendingRequestChanged()
{
    // The claim comes first, so a raise already claimed asks for nothing.
    if (m_prompt.claimRequest() && m_requestReview)
        m_requestReview();
}
