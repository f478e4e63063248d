// Turns a due review request into the platform's review request.
#pragma once

#include <QObject>
#include <functional>

class ReviewPrompt;

// Watches the prompt; when a request becomes due it claims it and asks for the store's review
// sheet: the given request, else the platform's (which does nothing here, having no store). The
// claim is counted as a request made either way.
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
