// The observable tip jar of the settings: the offers, the purchase under way and its outcome.
#pragma once

#include "plans/Tip.h"
#include "plans/TipStore.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <memory>
#include <optional>

// Created once at start-up over the store (StoreKitTipStore in production) and handed to the
// screens. The support pane calls load() when shown, shows the offers by phase(), calls
// give() when the user picks a tip and chooses its texts from lastOutcome() and hasTipped();
// the settings window runs listen() while it is shown. Used on the main thread; each
// operation answers through a future and the state changes are signalled, only on a real change.
class TipJar : public QObject
{
    Q_OBJECT
public:
    // What the support pane can show.
    class Phase
    {
    public:
        enum class Kind { ready, loading, unavailable };

        static Phase ready(QList<TipOffer> offers) { return Phase(Kind::ready, std::move(offers)); }
        static Phase loading() { return Phase(Kind::loading, {}); }
        static Phase unavailable() { return Phase(Kind::unavailable, {}); }

        Kind kind() const { return m_kind; }
        // The offers of the ready phase; empty otherwise.
        const QList<TipOffer>& offers() const { return m_offers; }

        friend bool operator==(const Phase&, const Phase&) = default;

    private:
        Phase(Kind kind, QList<TipOffer> offers)
            : m_kind(kind)
            , m_offers(std::move(offers))
        {
        }
        Kind m_kind;
        QList<TipOffer> m_offers;
    };

    explicit TipJar(std::shared_ptr<TipStore> store, QObject* parent = nullptr);

    const Phase& phase() const { return m_phase; }
    std::optional<Tip> purchasing() const { return m_purchasing; }
    std::optional<TipOutcome> lastOutcome() const { return m_lastOutcome; }
    bool hasTipped() const { return m_hasTipped; }

    // Loads the offers (ready, or unavailable when there are none or the store failed), then
    // whether the user has tipped. The phase never goes back to loading.
    QFuture<void> load();
    // Buys one tip; nothing, and no purchase, while another purchase runs. A store failure is
    // the outcome failed; a cancellation leaves lastOutcome as it was.
    QFuture<std::optional<TipOutcome>> give(Tip tip);
    // Thanks the user for each tip that completes later; finishes when the store's stream
    // ends. Cancelling the returned future stops the listening.
    QFuture<void> listen();

signals:
    void phaseChanged();
    void purchasingChanged();
    void lastOutcomeChanged();
    void hasTippedChanged();

private:
    void setPhase(Phase phase);
    void setPurchasing(std::optional<Tip> tip);
    void setLastOutcome(TipOutcome outcome);
    void setHasTipped(bool tipped);

    Phase m_phase = Phase::loading();
    std::optional<Tip> m_purchasing;
    std::optional<TipOutcome> m_lastOutcome;
    bool m_hasTipped = false;
    std::shared_ptr<TipStore> m_store;
};
