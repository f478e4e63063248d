// The observable tip jar of the settings.
#include "plans/TipJar.h"

#include "plans/FutureOutcome.h"

#include <QPromise>

// Turns the store's asynchronous answers into observable state. Loading sets the phase and then
// the tipped flag, a purchase runs alone behind m_purchasing, and listening applies tips that
// complete later to the same outcome and flag. Callbacks hold the promise behind each returned
// future and finish it once the state is up to date. State changes go through setters that compare
// first, so an unchanged value emits no signal.
TipJar::TipJar(std::shared_ptr<TipStore> store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
{
}

QFuture<void> TipJar::load()
{
    // QPromise can only be moved; the shared pointer lets nested callbacks hold it after this
    // function returns.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    whenFinished(m_store->offers(), this, [this, promise](std::optional<QList<TipOffer>> offers) {
        // The phase is set before the history is asked, so the offers can show without waiting for
        // that answer.
        setPhase(offers && !offers->isEmpty() ? Phase::ready(std::move(*offers)) : Phase::unavailable());
        // Asked in every case, also when the offers failed.
        whenFinished(m_store->hasTipped(), this, [this, promise](std::optional<bool> tipped) {
            // Without an answer the flag keeps its earlier value.
            if (tipped)
                setHasTipped(*tipped);
            promise->finish();
        });
    });
    return promise->future();
}

QFuture<std::optional<TipOutcome>> TipJar::give(Tip tip)
{
    if (m_purchasing)
        return QtFuture::makeReadyFuture(std::optional<TipOutcome>());
    // Set before the store is called, so a second give() is turned away from this point on.
    setPurchasing(tip);
    auto promise = std::make_shared<QPromise<std::optional<TipOutcome>>>();
    promise->start();
    whenFinished(m_store->purchase(tip), this, [this, promise](std::optional<TipOutcome> answer) {
        const TipOutcome outcome = answer.value_or(TipOutcome::failed);
        if (outcome != TipOutcome::cancelled)
            setLastOutcome(outcome);
        // A pending purchase does not count as a tip yet; listen() sets the flag if it completes
        // later.
        if (outcome == TipOutcome::thanked)
            setHasTipped(true);
        // Cleared after the outcome is set and before the future answers: observers of this change
        // read the new outcome, and whoever awaits the future can call give() again.
        setPurchasing(std::nullopt);
        promise->addResult(std::optional<TipOutcome>(outcome));
        promise->finish();
    });
    return promise->future();
}

QFuture<void> TipJar::listen()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    AsyncStream<Tip>* stream = m_store->laterTips().release();
    // The raw pointer released above gets an owner here, so the stream lives no longer than the
    // jar.
    stream->setParent(this);

    // The caller stops listening by cancelling the future: the stream goes, and with it the
    // store's task that feeds it.
    auto* watcher = new QFutureWatcher<void>(stream);
    // The watcher is a child of the stream, so the stream is deleted later, not inside the signal
    // its own child is sending.
    connect(watcher, &QFutureWatcherBase::canceled, stream, [stream, promise] {
        promise->finish();
        stream->deleteLater();
    });
    // Set after the connection, so that a cancellation cannot go unheard.
    watcher->setFuture(future);

    consumeStream(
        stream,
        [this](Tip) {
            // A second tip in a row changes neither value and so emits no signal.
            setLastOutcome(TipOutcome::thanked);
            setHasTipped(true);
        },
        [stream, promise] {
            promise->finish();
            stream->deleteLater();
        });
    return future;
}

void TipJar::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = std::move(phase);
    emit phaseChanged();
}

void TipJar::setPurchasing(std::optional<Tip> tip)
{
    if (m_purchasing == tip)
        return;
    m_purchasing = tip;
    emit purchasingChanged();
}

void TipJar::setLastOutcome(TipOutcome outcome)
{
    if (m_lastOutcome == outcome)
        return;
    m_lastOutcome = outcome;
    emit lastOutcomeChanged();
}

void TipJar::setHasTipped(bool tipped)
{
    if (m_hasTipped == tipped)
        return;
    m_hasTipped = tipped;
    emit hasTippedChanged();
}
