// Tests of the merge after imports: the protection step, one merge at a time, and exactly one more cycle.
#include "model/Brand.h"
#include "store/ReferenceDataMaintenance.h"
#include "store/ReferenceDataTestSupport.h"
#include "support/StoreFixture.h"

#include <QTimer>
#include <QUuid>
#include <QtTest/QTest>

namespace
{

// The texts are compared as whole strings, so they must match the logged ones to the letter. %1
// takes the number of rows deleted by one merge: arg(1) is the line for a single pair of
// duplicates.
const QString kMergedAfterImport = QStringLiteral("%1 doublons de référentiel fusionnés après un import");
const QString kProtectionFailed = QStringLiteral("Copie de protection impossible : fusion des référentiels reportée");

// A protection step that answers later, through the event loop, as a backup would.
struct FakeProtection {
    ReferenceDataMaintenance::Protection step()
    {
        // The step captures this, so the FakeProtection must outlive the cycles it serves. The
        // timer copies reply and answer instead, because both are needed after the step has
        // returned.
        return [this](ReferenceDataMaintenance::ProtectionReply reply) {
            ++calls;
            // The answer is fixed when the step is called, not when the timer fires. With answers
            // = { false }, the first request is refused and a later one is granted.
            const bool answer = answers.isEmpty() ? true : answers.takeFirst();
            QTimer::singleShot(5, [reply, answer] { reply(answer); });
        };
    }

    int calls = 0;
    QList<bool> answers; // in order; true once they run out
};

// The fixture drives fusionnerLesDoublons in two ways: a test without FakeProtection expects the
// call to be over when start returns, while the others hold the merge in its waiting state until
// wait runs the event loop.
class ReferenceDataMaintenanceTests : public StoreFixture
{
protected:
    void SetUp() override
    {
        // The flags live for the process: every test starts and must end idle.
        ASSERT_FALSE(ReferenceDataMaintenance::mergeInProgress());
    }
    // Catches a test that ends while a cycle is still waiting for its answer, which would
    // otherwise upset the next test.
    void TearDown() override { EXPECT_FALSE(ReferenceDataMaintenance::mergeInProgress()); }

    Brand* brand(const QString& name, int daysAgo)
    {
        return context()->create<Brand>(QUuid::createUuid(), name, std::nullopt, now.addDays(-daysAgo));
    }
    // The two names differ only in case and the capitals are nine days younger, so each pair costs
    // a merge one deleted row. Nothing is saved here; the caller decides when.
    void addDuplicatePair(const QString& name)
    {
        brand(name, 10);
        brand(name.toUpper(), 1);
    }
    // Counts through a fresh context, so changes still pending in the test's own context are not
    // included.
    int storedBrands() { return container()->newContext()->fetchCount<Brand>(); }

    // Starts a call and answers whether it is over, as seen by its completion callback.
    std::shared_ptr<bool> start(const ReferenceDataMaintenance::Protection& protection)
    {
        // The flag is shared with the callback because the callback may run long after start has
        // returned.
        auto done = std::make_shared<bool>(false);
        ReferenceDataMaintenance::fusionnerLesDoublons(*context(), protection, [done] { *done = true; });
        return done;
    }
    static bool wait(const std::shared_ptr<bool>& done)
    {
        // Waiting runs the event loop, without which the protection's timer cannot fire. After
        // five seconds it gives false, hence the ASSERT_TRUE around the callers.
        return QTest::qWaitFor([&] { return *done; }, 5000);
    }
};

TEST_F(ReferenceDataMaintenanceTests, WithoutProtectionTheMergeRunsDirectly)
{
    addDuplicatePair(QStringLiteral("Bosch"));
    context()->save();
    ReferenceDataLogCapture log;
    // An empty protection means no step to ask. No event loop runs before the checks, so the merge
    // has to finish inside the call itself.
    const auto done = start({});
    EXPECT_TRUE(*done) << "nothing to await";
    EXPECT_EQ(storedBrands(), 1);
    EXPECT_EQ(log.texts(), QStringList { kMergedAfterImport.arg(1) });
}

TEST_F(ReferenceDataMaintenanceTests, AProtectionThatAnswersAtOnceLetsTheMergeRun)
{
    addDuplicatePair(QStringLiteral("Bosch"));
    context()->save();
    int calls = 0;
    // This step replies before it returns, so the merge runs while fusionnerLesDoublons is still
    // on the stack.
    const auto done = start([&calls](const ReferenceDataMaintenance::ProtectionReply& reply) {
        ++calls;
        reply(true);
        reply(false); // a second answer is ignored
    });
    EXPECT_TRUE(*done);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(storedBrands(), 1);
}

TEST_F(ReferenceDataMaintenanceTests, AStoreWithoutDuplicatesNeedsNoProtection)
{
    brand(QStringLiteral("Bosch"), 3);
    context()->save();
    FakeProtection protection;
    const auto done = start(protection.step());
    EXPECT_TRUE(*done);
    EXPECT_EQ(protection.calls, 0);
}

TEST_F(ReferenceDataMaintenanceTests, TheMergeWaitsForTheProtectionThenRuns)
{
    addDuplicatePair(QStringLiteral("Bosch"));
    context()->save();
    FakeProtection protection;
    const auto done = start(protection.step());
    // The timer cannot have fired yet, so these checks see the state between the request and its
    // answer.
    EXPECT_FALSE(*done);
    EXPECT_TRUE(ReferenceDataMaintenance::mergeInProgress());
    EXPECT_EQ(storedBrands(), 2) << "nothing is merged before the protection answers";
    ASSERT_TRUE(wait(done));
    EXPECT_EQ(protection.calls, 1);
    EXPECT_EQ(storedBrands(), 1);
}

TEST_F(ReferenceDataMaintenanceTests, ThreeCallsDuringOneProtectionGiveExactlyOneMoreCycle)
{
    addDuplicatePair(QStringLiteral("Bosch"));
    context()->save();
    // Every merge leaves a new pair of duplicates behind, so each cycle that runs asks for a
    // protection and merges: the number of protections counts the cycles.
    int pairs = 0;
    // The first merge's save adds "Reprise 1" and "REPRISE 1", which the second cycle finds and
    // merges; that save adds "Reprise 2", and no third cycle comes to take it.
    QObject::connect(context(), &ModelContext::didSave,
        [this, &pairs] { addDuplicatePair(QStringLiteral("Reprise %1").arg(++pairs)); });
    FakeProtection protection;
    ReferenceDataLogCapture log;

    // The first call opens the cycle. The other three all ask for the same single repeat, so two
    // protections are expected, not four.
    const auto first = start(protection.step());
    const auto second = start(protection.step());
    const auto third = start(protection.step());
    const auto fourth = start(protection.step());
    EXPECT_TRUE(*second && *third && *fourth) << "later calls return at once";
    EXPECT_TRUE(ReferenceDataMaintenance::mergeAskedAgain());
    ASSERT_TRUE(wait(first));

    EXPECT_EQ(protection.calls, 2);
    EXPECT_EQ(log.count(kMergedAfterImport.arg(1)), 2);
    EXPECT_FALSE(ReferenceDataMaintenance::mergeAskedAgain());
}

TEST_F(ReferenceDataMaintenanceTests, AFailedProtectionMergesNothingAndTheNextCallTriesAgain)
{
    addDuplicatePair(QStringLiteral("Bosch"));
    context()->save();
    FakeProtection protection;
    protection.answers = { false };
    ReferenceDataLogCapture log;

    const auto refused = start(protection.step());
    // If this request survived the refusal, it would start a second cycle and raise the number of
    // protections to 2.
    start(protection.step()); // asked again meanwhile: dropped with the failed protection
    ASSERT_TRUE(wait(refused));
    EXPECT_EQ(protection.calls, 1);
    EXPECT_EQ(storedBrands(), 2);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_EQ(log.lines().first().text, kProtectionFailed);
    EXPECT_EQ(log.lines().first().level, QtCriticalMsg);

    const auto retried = start(protection.step());
    ASSERT_TRUE(wait(retried));
    EXPECT_EQ(protection.calls, 2);
    EXPECT_EQ(storedBrands(), 1);
}

TEST_F(ReferenceDataMaintenanceTests, AnUnansweredDuplicateTestTakesTheProtectedPath)
{
    addDuplicatePair(QStringLiteral("Bosch"));
    context()->save();
    // The context is made before the brand table is broken. The duplicate test then has no answer,
    // which must count as "perhaps" and not as "no duplicates".
    auto unreadable = container()->newContext();
    breakTable(*container(), Brand::descriptor().name);
    FakeProtection protection;
    ReferenceDataLogCapture log;

    // start always works on the fixture's own context, so the call is written out here for the
    // other one.
    auto done = std::make_shared<bool>(false);
    ReferenceDataMaintenance::fusionnerLesDoublons(*unreadable, protection.step(), [done] { *done = true; });
    ASSERT_TRUE(wait(done));
    EXPECT_EQ(protection.calls, 1) << "the protection ran before any merge was tried";
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().text.startsWith(QStringLiteral("Fusion des référentiels impossible : ")))
        << log.lines().first().text.toStdString();
    EXPECT_EQ(log.lines().first().level, QtCriticalMsg);
}

TEST_F(ReferenceDataMaintenanceTests, AFailedMergeIsLoggedRolledBackAndEndsIdle)
{
    addDuplicatePair(QStringLiteral("Bosch"));
    context()->save();
    ReferenceDataLogCapture log;
    // The text given here comes back as the end of the logged line, after the fixed prefix.
    container()->failNextSave(QStringLiteral("disque plein"));
    const auto done = start({});
    EXPECT_TRUE(*done);
    EXPECT_EQ(log.texts(), QStringList { QStringLiteral("Fusion des référentiels impossible : disque plein") });
    EXPECT_FALSE(context()->hasChanges()) << "the merge's changes are not left for the next save";
    // Counted in the same context: the row deleted by the merge is back after the rollback.
    EXPECT_EQ(context()->fetchCount<Brand>(), 2);
}

} // namespace
