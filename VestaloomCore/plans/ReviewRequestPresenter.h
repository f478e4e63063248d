// Turns a due review request into the platform's review request (nothing on this platform).
#pragma once

#include <QObject>
#include <functional>

class ReviewPrompt;

// Watches the prompt; when a request becomes due it claims it and asks the platform for the
// store's review sheet. No store exists here to review the application in, so the request
// does nothing unless one is given; the claim is still counted as a request made.
class ReviewRequestPresenter : public QObject
{
    Q_OBJECT
public:
    explicit ReviewRequestPresenter(
        ReviewPrompt& prompt, std::function<void()> requestReview = {}, QObject* parent = nullptr);

private:
    void onPendingRequestChanged();

    ReviewPrompt& m_prompt;
    std::function<void()> m_requestReview;
};
