// The tip jar: phases, one purchase at a time, outcomes, and tips that complete later.
#include "plans/TipJar.h"

#include "plans/PlansTestSupport.h"
#include "plans/StoreKitTipStore.h"

#include <QPointer>
#include <QPromise>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

using PlansTest::await;
using PlansTest::awaitFinished;

namespace
{

// A store the test answers: each purchase waits until the test settles it.
class FakeTipStore : public TipStore
{
public:
    std::optional<QList<TipOffer>> offerList; // nothing: the request fails
    bool tipped = false;
    // Counts every call to purchase() and never goes down, so it also shows whether the jar turned
    // a purchase away before reaching the store.
    int purchases = 0;
    // Purchases not settled yet, oldest first. Holding the promises here keeps them alive: a
    // QPromise destroyed before it finishes cancels its future.
    std::vector<std::shared_ptr<QPromise<TipOutcome>>> pendingPurchases;
    // Watches the stream without owning it. It becomes null when the stream is deleted, which lets
    // a test see that the jar has let go of it.
    QPointer<AsyncStream<Tip>> updates;

    QFuture<QList<TipOffer>> offers() override
    {
        // The failure travels inside the future; offers() itself does not throw.
        if (!offerList)
            return QtFuture::makeExceptionalFuture<QList<TipOffer>>(
                std::make_exception_ptr(std::runtime_error("réseau")));
        return QtFuture::makeReadyFuture(*offerList);
    }
    QFuture<TipOutcome> purchase(Tip) override
    {
        ++purchases;
        auto promise = std::make_shared<QPromise<TipOutcome>>();
        // Marks the future as running, so the jar sees a purchase under way until settle() or
        // fail() ends it.
        promise->start();
        pendingPurchases.push_back(promise);
        return promise->future();
    }
    QFuture<bool> hasTipped() override { return QtFuture::makeReadyFuture(tipped); }
    std::unique_ptr<AsyncStream<Tip>> laterTips() override
    {
        auto stream = std::make_unique<AsyncStream<Tip>>();
        // Noted before the return hands ownership to the caller.
        updates = stream.get();
        return stream;
    }

    // Answers the oldest waiting purchase. One must be waiting, as front() on an empty vector is
    // undefined.
    void settle(TipOutcome outcome)
    {
        // A copy of the shared pointer, so the promise survives its removal from the list. It
        // leaves the list before it finishes, so code run by the finish already finds it gone.
        auto promise = pendingPurchases.front();
        pendingPurchases.erase(pendingPurchases.begin());
        // The result has to come before finish(): a finished promise takes no more results.
        promise->addResult(outcome);
        promise->finish();
    }
    void fail()
    {
        auto promise = pendingPurchases.front();
        pendingPurchases.erase(pendingPurchases.begin());
        // The exception takes the place of a result, so whoever reads the future's result gets it
        // thrown.
        promise->setException(std::make_exception_ptr(std::runtime_error("refus")));
        promise->finish();
    }
};

class TipJarTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeTipStore> m_store = std::make_shared<FakeTipStore>();
    // Built from m_store, which must therefore be declared first. Both share the store, so a test
    // can still change its answers after the jar exists.
    TipJar m_jar { m_store };

    std::optional<TipOutcome> buy(Tip tip, std::optional<TipOutcome> answer, bool storeFails = false)
    {
        // give() must reach the store before it returns, since the purchase is settled on the next
        // lines without running the event loop.
        QFuture<std::optional<TipOutcome>> future = m_jar.give(tip);
        if (storeFails)
            m_store->fail();
        else if (answer)
            m_store->settle(*answer);
        // Joins two levels of optional: a future that did not finish and one that finished without
        // an outcome both come back as nothing. Tests that must tell them apart call await()
        // themselves.
        return await(future).value_or(std::nullopt);
    }
};

TEST_F(TipJarTest, StartsLoadingWithNothingBought)
{
    EXPECT_EQ(m_jar.phase(), TipJar::Phase::loading());
    EXPECT_EQ(m_jar.purchasing(), std::nullopt);
    EXPECT_EQ(m_jar.lastOutcome(), std::nullopt);
    EXPECT_FALSE(m_jar.hasTipped());
}

TEST_F(TipJarTest, LoadShowsTheOffersAndWhetherTheUserTipped)
{
    const QList<TipOffer> offers { { Tip::coffee, QStringLiteral("2,99 €") },
        { Tip::pizza, QStringLiteral("9,99 €") } };
    m_store->offerList = offers;
    m_store->tipped = true;
    ASSERT_TRUE(awaitFinished(m_jar.load()));
    EXPECT_EQ(m_jar.phase(), TipJar::Phase::ready(offers));
    EXPECT_TRUE(m_jar.hasTipped());
}

TEST_F(TipJarTest, NoOffersOrAFailedRequestMakeTheJarUnavailableAndStillAskWhetherTheUserTipped)
{
    // Each turn builds its own store and jar, so the second case cannot pass on what the first one
    // left behind.
    for (const bool requestFails : { false, true }) {
        SCOPED_TRACE(requestFails ? "failed request" : "no offers");
        auto store = std::make_shared<FakeTipStore>();
        store->offerList = requestFails ? std::nullopt : std::optional<QList<TipOffer>>(QList<TipOffer> {});
        // With true here, hasTipped() can only become true if the jar asks the store even though
        // it has nothing to offer.
        store->tipped = true;
        TipJar jar(store);
        ASSERT_TRUE(awaitFinished(jar.load()));
        EXPECT_EQ(jar.phase(), TipJar::Phase::unavailable());
        EXPECT_TRUE(jar.hasTipped());
    }
}

TEST_F(TipJarTest, ALaterLoadMovesBetweenReadyAndUnavailableAndCanClearHasTipped)
{
    m_store->offerList = QList<TipOffer> { { Tip::pizza, QStringLiteral("9,99 €") } };
    m_store->tipped = true;
    ASSERT_TRUE(awaitFinished(m_jar.load()));
    m_store->offerList = std::nullopt;
    m_store->tipped = false; // the tip was refunded
    // Created after the first load, so it counts only the step from ready to unavailable.
    QSignalSpy phases(&m_jar, &TipJar::phaseChanged);
    ASSERT_TRUE(awaitFinished(m_jar.load()));
    EXPECT_EQ(m_jar.phase(), TipJar::Phase::unavailable());
    EXPECT_EQ(phases.count(), 1); // straight there, never back to loading
    EXPECT_FALSE(m_jar.hasTipped());
}

TEST_F(TipJarTest, TheStandInStoreLeavesTheJarUnavailable)
{
    TipJar jar(std::make_shared<StoreKitTipStore>());
    ASSERT_TRUE(awaitFinished(jar.load()));
    EXPECT_EQ(jar.phase(), TipJar::Phase::unavailable());
    EXPECT_FALSE(jar.hasTipped());
    // Here listening ends by itself; with the fake store it lasts until the stream is finished or
    // the listening is cancelled.
    EXPECT_TRUE(awaitFinished(jar.listen()));
}

struct OutcomeCase {
    const char* name;
    std::optional<TipOutcome> answer; // nothing: the store fails
    TipOutcome expected;
    bool tipped;
};

TEST_F(TipJarTest, RecordsEachOutcomeOfAPurchase)
{
    const OutcomeCase cases[] = {
        { "completed", TipOutcome::thanked, TipOutcome::thanked, true },
        { "waiting for approval", TipOutcome::pending, TipOutcome::pending, false },
        { "not completed", TipOutcome::failed, TipOutcome::failed, false },
        { "store failure", std::nullopt, TipOutcome::failed, false },
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<FakeTipStore>();
        TipJar jar(store);
        QFuture<std::optional<TipOutcome>> future = jar.give(Tip::pizza);
        // Read before the store has answered: purchasing is set as soon as give() returns.
        EXPECT_EQ(jar.purchasing(), Tip::pizza);
        if (c.answer)
            store->settle(*c.answer);
        else
            store->fail();
        // The outer optional says that the future finished with a value, the inner one is the
        // outcome. For the store failure this also shows that the exception became an outcome,
        // since reading the result would otherwise throw.
        EXPECT_EQ(await(future), std::optional<std::optional<TipOutcome>>(c.expected));
        EXPECT_EQ(jar.lastOutcome(), c.expected);
        EXPECT_EQ(jar.hasTipped(), c.tipped);
        // Cleared after a failure as well, or no later purchase could start.
        EXPECT_EQ(jar.purchasing(), std::nullopt);
    }
}

TEST_F(TipJarTest, OnePurchaseAtATime)
{
    QFuture<std::optional<TipOutcome>> first = m_jar.give(Tip::coffee);
    // The first purchase is deliberately left waiting; this one is turned away without reaching
    // the store, so purchases stays at 1.
    QFuture<std::optional<TipOutcome>> second = m_jar.give(Tip::pizza);
    EXPECT_EQ(await(second), std::make_optional(std::optional<TipOutcome>())); // finished, with no outcome
    EXPECT_EQ(m_store->purchases, 1);
    EXPECT_EQ(m_jar.purchasing(), Tip::coffee);

    m_store->settle(TipOutcome::thanked);
    EXPECT_EQ(await(first), std::optional<std::optional<TipOutcome>>(TipOutcome::thanked));
    // Buying again is allowed, and thanked again.
    EXPECT_EQ(buy(Tip::coffee, TipOutcome::thanked), TipOutcome::thanked);
    EXPECT_EQ(m_store->purchases, 2);
}

TEST_F(TipJarTest, ACancelledPurchaseLeavesTheLastOutcomeAsItWas)
{
    EXPECT_EQ(buy(Tip::coffee, TipOutcome::thanked), TipOutcome::thanked);
    QSignalSpy outcomes(&m_jar, &TipJar::lastOutcomeChanged);
    // The caller learns of the cancellation, but the jar does not record it: lastOutcome keeps the
    // earlier thanks and no signal is sent.
    EXPECT_EQ(buy(Tip::pizza, TipOutcome::cancelled), TipOutcome::cancelled);
    EXPECT_EQ(m_jar.lastOutcome(), TipOutcome::thanked);
    EXPECT_EQ(outcomes.count(), 0);
}

TEST_F(TipJarTest, AnApprovalThatComesLaterThanksTheUser)
{
    EXPECT_EQ(buy(Tip::pizza, TipOutcome::pending), TipOutcome::pending);
    QFuture<void> listening = m_jar.listen();
    // listen() must have asked for the stream already; the assertion stops the test before a null
    // pointer is used below.
    ASSERT_FALSE(m_store->updates.isNull());

    m_store->updates->push(Tip::pizza);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_jar.hasTipped(); }, 5000));
    EXPECT_EQ(m_jar.lastOutcome(), TipOutcome::thanked);
    // One tip does not end the listening; it goes on until the stream itself finishes.
    EXPECT_FALSE(listening.isFinished());

    m_store->updates->finish();
    EXPECT_TRUE(awaitFinished(listening));
}

TEST_F(TipJarTest, CancellingTheListeningDropsTheStream)
{
    QFuture<void> listening = m_jar.listen();
    ASSERT_FALSE(m_store->updates.isNull());
    listening.cancel();
    // The pointer turns null only when the stream is deleted, so this waits for the jar to release
    // it, not just to stop reading.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_store->updates.isNull(); }, 5000));
    EXPECT_TRUE(listening.isFinished());
}

TEST(Tip, HasItsTitleEmojiAndProductIdentifier)
{
    EXPECT_EQ(title(Tip::coffee), QStringLiteral("Un café et un croissant"));
    EXPECT_EQ(title(Tip::pizza), QStringLiteral("Une pizza"));
    // Two code points: the hot drink sign, then the variation selector that asks for its colour
    // form.
    EXPECT_EQ(emoji(Tip::coffee), QString::fromUcs4(U"\u2615\uFE0F"));
    EXPECT_EQ(emoji(Tip::pizza), QString::fromUcs4(U"\U0001F355"));
    // Only the end of the identifier is fixed here; what stands before it is left open.
    EXPECT_TRUE(productID(Tip::coffee).endsWith(QStringLiteral(".tip.coffee")));
    EXPECT_TRUE(productID(Tip::pizza).endsWith(QStringLiteral(".tip.pizza")));
    EXPECT_EQ(fromRawValue<Tip>(productID(Tip::pizza)), Tip::pizza);
    // The ending alone is not accepted: a raw value must be the whole identifier.
    EXPECT_EQ(fromRawValue<Tip>(QStringLiteral("tip.pizza")), std::nullopt);
}

} // namespace
