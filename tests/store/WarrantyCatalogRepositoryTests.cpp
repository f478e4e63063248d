// Tests of the item repository: title order, committing writes, attaching and detaching shared contracts.
#include "store/WarrantyCatalogRepository.h"
#include "support/StoreFixture.h"

#include <QUuid>

namespace
{

// Each test calls the repository on the fixture's main context, then checks the outcome there and
// often again through a new context of the same container, which shows what was committed.
// Inserting, removing, attaching and detaching are each expected to leave the context without
// pending changes, unrelated edits included, because a save covers the whole context. When a save
// fails, the error passes to the caller and the edits stay pending. Items count as the same when
// their ids match, even if they are separate records.
class WarrantyCatalogRepositoryTests : public StoreFixture
{
protected:
    // Keeps the order of the list, so comparing the result checks the sequence as well as the
    // content.
    QStringList titles(const QList<WarrantyItem*>& items)
    {
        QStringList out;
        for (const WarrantyItem* item : items)
            out << item->title();
        return out;
    }
    // The titles of the items the contract covers, as another context reads them from the store.
    QStringList storedCoverage(const SharedWarrantyExtension* contract)
    {
        // The reader stays in scope until the return, because the fetched contract and its items
        // are read there.
        auto reader = container()->newContext();
        const QUuid id = contract->id();
        // The id is copied beforehand, so the predicate compares plain values and does not touch
        // the contract of the other context.
        const auto contracts = reader->fetch<SharedWarrantyExtension>(
            { [id](const SharedWarrantyExtension& c) { return c.id() == id; }, {}, {} });
        // The marker separates a contract that is not in the store from one that covers nothing:
        // the second gives an empty list, which the detach test expects for one of its cases.
        return contracts.isEmpty() ? QStringList { QStringLiteral("<missing>") }
                                   : titles(contracts.first()->coveredItems());
    }

    // The base class is constructed before this member, so the container behind context() already
    // exists when the reference is taken.
    SwiftDataWarrantyCatalogRepository repository { *context() };
};

TEST_F(WarrantyCatalogRepositoryTests, FetchesItemsInTheLocalisedStandardOrderOfTitles)
{
    // The titles go in out of order and tell the sort rules apart. By character code, "Lave-linge
    // 10" would precede "lave-linge 2" because capitals come first; ignoring case but comparing
    // digit by digit, 10 would still precede 2. Only an order that ignores case and reads numbers
    // by value gives the expected list.
    makeItem(QStringLiteral("Lave-linge 10"), now);
    makeItem(QStringLiteral("lave-linge 2"), now);
    makeItem(QStringLiteral("Aspirateur"), now);
    EXPECT_EQ(titles(repository.fetchItems()),
        (QStringList {
            QStringLiteral("Aspirateur"), QStringLiteral("lave-linge 2"), QStringLiteral("Lave-linge 10") }));
}

TEST_F(WarrantyCatalogRepositoryTests, InsertRemoveAndSaveCommitTheWholeContext)
{
    // Given an unrelated pending change, inserting an item commits both.
    WarrantyItem* pending = makeItem(QStringLiteral("Perceuse"), now);
    auto item = std::make_unique<WarrantyItem>();
    item->setTitle(QStringLiteral("Tondeuse"));
    // Ownership moves into the repository, so the test goes on with the returned pointer.
    WarrantyItem* inserted = repository.insert(std::move(item));
    EXPECT_EQ(inserted->modelContext(), context());
    EXPECT_FALSE(context()->hasChanges());
    // The count of 2 is the new item plus "Perceuse", which the test never saved itself.
    EXPECT_EQ(container()->newContext()->fetchCount<WarrantyItem>(), 2);

    repository.remove(pending);
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_EQ(titles(container()->newContext()->fetch<WarrantyItem>()), QStringList { QStringLiteral("Tondeuse") });

    // Editing through the returned pointer only makes a pending change, so the new title in the
    // store proves that save() wrote it.
    inserted->setTitle(QStringLiteral("Tondeuse autoportée"));
    repository.save();
    EXPECT_EQ(titles(container()->newContext()->fetch<WarrantyItem>()),
        QStringList { QStringLiteral("Tondeuse autoportée") });
}

TEST_F(WarrantyCatalogRepositoryTests, AFailedSaveReachesTheCallerAndLeavesTheChangesPending)
{
    // Armed before the insert, so that the failure hits the save made inside it.
    container()->failNextSave(QStringLiteral("disque plein"));
    auto item = std::make_unique<WarrantyItem>();
    item->setTitle(QStringLiteral("Tondeuse"));
    EXPECT_THROW(repository.insert(std::move(item)), PersistenceError);
    EXPECT_TRUE(context()->hasChanges());
    // The same context counts its unsaved item, hence 1, while a new context finds 0 because
    // nothing was committed.
    EXPECT_EQ(context()->fetchCount<WarrantyItem>(), 1);
    EXPECT_EQ(container()->newContext()->fetchCount<WarrantyItem>(), 0);
}

TEST_F(WarrantyCatalogRepositoryTests, AttachAddsAnItemOnceByIdentifierAndAlwaysSaves)
{
    WarrantyItem* covered = makeItem(QStringLiteral("Téléviseur"), now);
    WarrantyItem* other = makeItem(QStringLiteral("Console"), now);
    // A second record with the same id as the covered item counts as the same item.
    WarrantyItem* twin = makeItem(QStringLiteral("Téléviseur (copie)"), now);
    twin->setId(covered->id());
    SharedWarrantyExtension* contract = addSharedContract({ covered }, now, now.addYears(2));
    SharedWarrantyExtension* empty = addSharedContract({}, now, now.addYears(2));
    // Commits the setup, so that each case starts clean and the note set in the loop is its only
    // other pending change.
    context()->save();

    struct Case {
        const char* name;
        SharedWarrantyExtension* contract;
        WarrantyItem* item;
        QStringList expected;
    };
    // The cases share their records and run in order. The first two leave the contract with one
    // entry, and the third builds on that to reach two; moving it up would make the expectations
    // of the others wrong.
    const Case cases[] = {
        { "attaching a covered item leaves one entry", contract, covered, { "Téléviseur" } },
        { "a record with a covered item's id is not added", contract, twin, { "Téléviseur" } },
        { "another item is appended", contract, other, { "Téléviseur", "Console" } },
        { "attaching to an empty list makes a one-item list", empty, other, { "Console" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pending change elsewhere shows that attach saves even when it adds nothing.
        covered->setNotes(QString::fromUtf8(c.name));
        repository.attach(c.contract, c.item);
        EXPECT_FALSE(context()->hasChanges());
        EXPECT_EQ(titles(c.contract->coveredItems()), c.expected);
        // Checks the committed coverage apart from the one in memory, which would look right even
        // without a save.
        EXPECT_EQ(storedCoverage(c.contract), c.expected);
    }
    // The item's side follows the contract's.
    EXPECT_EQ(other->sharedExtensions(), (QList<SharedWarrantyExtension*> { contract, empty }));
}

TEST_F(WarrantyCatalogRepositoryTests, DetachRemovesEveryRecordWithTheItemsIdentifierAndAlwaysSaves)
{
    WarrantyItem* first = makeItem(QStringLiteral("Téléviseur"), now);
    WarrantyItem* second = makeItem(QStringLiteral("Console"), now);
    WarrantyItem* third = makeItem(QStringLiteral("Enceinte"), now);
    WarrantyItem* outsider = makeItem(QStringLiteral("Perceuse"), now);
    WarrantyItem* twin = makeItem(QStringLiteral("Console (copie)"), now);
    twin->setId(second->id());
    // The contract covers "Console" itself but not its twin, so detaching the twin can only work
    // by comparing ids, not records.
    SharedWarrantyExtension* contract = addSharedContract({ first, second, third }, now, now.addYears(2));
    SharedWarrantyExtension* empty = addSharedContract({}, now, now.addYears(2));
    context()->save();

    struct Case {
        const char* name;
        SharedWarrantyExtension* contract;
        WarrantyItem* item;
        QStringList expected;
    };
    // Order matters here too: the first case needs all three items still covered, and the second
    // takes out the middle one, which shows that the remaining two keep their places.
    const Case cases[] = {
        { "an item not covered changes nothing", contract, outsider, { "Téléviseur", "Console", "Enceinte" } },
        { "a record with a covered item's id removes it, the others keep their order", contract, twin,
            { "Téléviseur", "Enceinte" } },
        { "a contract without items stays without", empty, first, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The outsider is never covered, so its note is a change unrelated to the contract. It
        // must be committed even by the cases where nothing is detached.
        outsider->setNotes(QString::fromUtf8(c.name));
        repository.detach(c.contract, c.item);
        EXPECT_FALSE(context()->hasChanges());
        EXPECT_EQ(titles(c.contract->coveredItems()), c.expected);
        EXPECT_EQ(storedCoverage(c.contract), c.expected);
    }
    // This item was detached by way of its twin, yet its own list of contracts must be empty as
    // well.
    EXPECT_TRUE(second->sharedExtensions().isEmpty());
}

} // namespace
