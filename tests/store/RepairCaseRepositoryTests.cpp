// Tests of the repair-case repository: orders, one save per insertion, deletion of a case with its events.
#include "store/ReferenceDataTestSupport.h"
#include "store/RepairCaseRepository.h"
#include "support/StoreFixture.h"

#include <QUuid>

namespace
{

// Checks the repair-case repository through the rows it returns, the number of saves it causes and
// what a second context then reads from the store. The fixture builds cases and events with the
// static helpers, hands their ownership to the repository, and counts didSave signals of its own
// context in a shared counter. Saves made through another context are not counted, so the failure
// test looks at the state of that context instead.
class RepairCaseRepositoryTests : public StoreFixture
{
protected:
    RepairCaseRepositoryTests()
    {
        // The constructor body runs after the member initialisers, so the counter is already 0
        // when the first signal can arrive.
        QObject::connect(context(), &ModelContext::didSave, [this] { ++saves; });
    }

    static std::unique_ptr<RepairCase> newCase(const QUuid& itemID, const QString& summary, const QDateTime& openedAt)
    {
        return std::make_unique<RepairCase>(QUuid::createUuid(), itemID, RepairCaseKind::repair,
            RepairCaseStatus::reported, summary, std::nullopt, std::nullopt, openedAt, openedAt, std::nullopt,
            std::nullopt, QStringLiteral("EUR"), std::nullopt);
    }
    static std::unique_ptr<RepairCaseEvent> newEvent(const QUuid& caseID, const QString& note, const QDateTime& at)
    {
        return std::make_unique<RepairCaseEvent>(QUuid::createUuid(), caseID, RepairCaseStatus::reported, at, note);
    }
    static QStringList summaries(const QList<RepairCase*>& cases)
    {
        QStringList out;
        for (const RepairCase* c : cases)
            out << c->summary();
        return out;
    }
    static QStringList notes(const QList<RepairCaseEvent*>& events)
    {
        QStringList out;
        for (const RepairCaseEvent* e : events)
            out << e->note().value_or(QString());
        return out;
    }

    SwiftDataRepairCaseRepository repository { *context() };
    int saves = 0;
    const QUuid item = QUuid::createUuid();
    const QUuid otherItem = QUuid::createUuid();
};

TEST_F(RepairCaseRepositoryTests, CasesComeNewestFirstAndTimelinesOldestFirst)
{
    repository.insert(newCase(item, QStringLiteral("ancien"), now.addDays(-30)), nullptr);
    RepairCase* recent = repository.insert(newCase(item, QStringLiteral("récent"), now), nullptr);
    // Dated between the two cases of the first item, this one would show up in the middle of the
    // list if the item were not filtered on.
    repository.insert(newCase(otherItem, QStringLiteral("autre appareil"), now.addDays(-1)), nullptr);
    // Events go in at 120, 0 and 60 seconds, so neither insertion order nor its reverse matches
    // the expected timeline.
    repository.insert(newEvent(recent->id(), QStringLiteral("troisième"), now.addSecs(120)));
    repository.insert(newEvent(recent->id(), QStringLiteral("premier"), now));
    repository.insert(newEvent(recent->id(), QStringLiteral("deuxième"), now.addSecs(60)));

    EXPECT_EQ(
        summaries(repository.fetchCases(item)), (QStringList { QStringLiteral("récent"), QStringLiteral("ancien") }));
    EXPECT_EQ(notes(repository.fetchTimeline(recent->id())),
        (QStringList { QStringLiteral("premier"), QStringLiteral("deuxième"), QStringLiteral("troisième") }));
    // An item without cases gives an empty list and no error.
    EXPECT_TRUE(repository.fetchCases(QUuid::createUuid()).isEmpty());
}

TEST_F(RepairCaseRepositoryTests, InsertingACaseSavesOnceWithOrWithoutItsFirstEvent)
{
    RepairCase* alone = repository.insert(newCase(item, QStringLiteral("seul"), now), nullptr);
    EXPECT_EQ(saves, 1);
    // The event is built with a null case ID and goes in together with its case: the counter moves
    // from 1 to 2, where separate saves would give 3.
    RepairCase* withEvent = repository.insert(
        newCase(item, QStringLiteral("avec suivi"), now), newEvent(QUuid(), QStringLiteral("ouverture"), now));
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(context()->hasChanges());
    // A new context reads what reached the store, not the objects still held by the first one.
    auto reader = container()->newContext();
    EXPECT_EQ(reader->fetchCount<RepairCase>(), 2);
    EXPECT_EQ(reader->fetchCount<RepairCaseEvent>(), 1);
    EXPECT_NE(alone, withEvent);
}

TEST_F(RepairCaseRepositoryTests, DeletingACaseTakesAllItsEventsAndNoOther)
{
    RepairCase* doomed = repository.insert(newCase(item, QStringLiteral("à supprimer"), now), nullptr);
    RepairCase* kept = repository.insert(newCase(item, QStringLiteral("gardé"), now), nullptr);
    RepairCase* bare = repository.insert(newCase(item, QStringLiteral("sans suivi"), now), nullptr);
    for (int i = 0; i < 3; ++i)
        repository.insert(newEvent(doomed->id(), QStringLiteral("étape %1").arg(i), now.addSecs(i)));
    repository.insert(newEvent(kept->id(), QStringLiteral("reste"), now));
    // The insertions above save too, so the deletion is measured from this point: one more save
    // must cover the case and its three events.
    const int savesBefore = saves;

    repository.remove(doomed);
    EXPECT_EQ(saves, savesBefore + 1);
    // A case without events must be removable as well.
    repository.remove(bare);

    auto reader = container()->newContext();
    EXPECT_EQ(
        summaries(SwiftDataRepairCaseRepository(*reader).fetchCases(item)), QStringList { QStringLiteral("gardé") });
    // This fetch is not limited to a case, so an event left behind by the deleted one would appear
    // here.
    EXPECT_EQ(notes(reader->fetch<RepairCaseEvent>()), QStringList { QStringLiteral("reste") });
}

TEST_F(RepairCaseRepositoryTests, ACaseWhoseEventsCannotBeDeletedStaysAndNothingIsSaved)
{
    repository.insert(newCase(item, QStringLiteral("dossier"), now), nullptr);
    auto other = container()->newContext();
    SwiftDataRepairCaseRepository otherRepository(*other);
    // value(0) gives a null pointer for an empty list, which the assertion below turns into a
    // clear failure.
    RepairCase* loaded = otherRepository.fetchCases(item).value(0);
    ASSERT_NE(loaded, nullptr);
    // The case is loaded before the break and its events are not, so the removal fails when it
    // reaches the events' table.
    breakTable(*container(), RepairCaseEvent::descriptor().name);

    EXPECT_THROW(otherRepository.remove(loaded), PersistenceError);
    // The failed removal must leave no pending deletion, or a later save on this context would
    // still delete the case.
    EXPECT_FALSE(loaded->isDeleted());
    EXPECT_FALSE(other->hasChanges());
    EXPECT_EQ(container()->newContext()->fetchCount<RepairCase>(), 1);
}

} // namespace
