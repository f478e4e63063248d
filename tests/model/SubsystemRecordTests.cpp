// The repair case, repair event and saved search records: typed views and stored values.
#include "model/RepairCase.h"
#include "model/RepairCaseEvent.h"
#include "model/SavedItemFilter.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace
{

TEST(RepairCaseRecord, TypedViewsFallBackAndWriteTheirRawValues)
{
    RepairCase repairCase;
    // A new case already holds valid raw values, so the fallbacks tested below come from the texts
    // written and not from an empty start.
    EXPECT_EQ(repairCase.kindRawValue(), "Réparation");
    EXPECT_EQ(repairCase.statusRawValue(), "Signalé");
    EXPECT_EQ(repairCase.currency(), "EUR");
    EXPECT_EQ(repairCase.closedAt(), std::nullopt);

    repairCase.setKindRawValue("Sinistre d'assurance"); // ASCII apostrophe
    // The unknown text falls back to repair, which is also the default kind. The next check, with
    // U+2019, proves that the getter really reads the stored text.
    EXPECT_EQ(repairCase.kind(), RepairCaseKind::repair);
    repairCase.setKindRawValue(QStringLiteral("Sinistre d\u2019assurance"));
    EXPECT_EQ(repairCase.kind(), RepairCaseKind::insuranceClaim);

    repairCase.setStatusRawValue("terminé");
    // Matching is case-sensitive: "terminé" is not "Terminé". It therefore reads as reported, and
    // the case counts as open even though the text looks like a finished one.
    EXPECT_EQ(repairCase.status(), RepairCaseStatus::reported);
    EXPECT_FALSE(isClosed(repairCase.status()));
    // Falling back on read must not rewrite the stored text, so an unknown value is kept until a
    // typed setter replaces it.
    EXPECT_EQ(repairCase.statusRawValue(), "terminé");
    repairCase.setStatus(RepairCaseStatus::completed);
    EXPECT_EQ(repairCase.statusRawValue(), "Terminé");

    RepairCaseEvent event;
    // An empty text is handled like an unknown one and reads as reported.
    event.setStatusRawValue("");
    EXPECT_EQ(event.status(), RepairCaseStatus::reported);
    event.setStatus(RepairCaseStatus::awaitingParts);
    EXPECT_EQ(event.statusRawValue(), "En attente de pièces");
}

TEST(SavedItemFilterRecord, TypedViewsFallBackAndAbsentStaysAbsent)
{
    const QDateTime at = QDateTime::currentDateTimeUtc();
    // Blank name, negative window and absent criteria go straight to the constructor, which must
    // keep them unchanged.
    SavedItemFilter filter(QUuid::createUuid(), "   ", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {},
        -1, SavedItemFilterSort::valueDescending, at, at);
    EXPECT_EQ(filter.name(), "   "); // validation belongs elsewhere
    EXPECT_EQ(filter.expirationWindowDays(), -1);
    EXPECT_EQ(filter.statusRawValue(), std::nullopt);
    EXPECT_EQ(filter.status(), std::nullopt);
    EXPECT_EQ(filter.sortRawValue(), "valueDescending");

    filter.setStatusRawValue(std::optional<QString>("Perimee"));
    // The status is an optional criterion, so an unknown text reads as absent. A fallback as in
    // RepairCase would make the saved search filter on a status that nobody chose.
    EXPECT_EQ(filter.status(), std::nullopt);
    filter.setStatus(WarrantyStatus::expiringSoon);
    EXPECT_EQ(filter.statusRawValue(), "Expire bientôt");
    // Setting the typed view to absent clears the raw value as well, rather than storing an empty
    // text.
    filter.setStatus(std::nullopt);
    EXPECT_EQ(filter.statusRawValue(), std::nullopt);

    filter.setSortRawValue("byPrice");
    // The sort, unlike the status, must have a value, so an unknown text reads as
    // expirationAscending while "byPrice" stays stored.
    EXPECT_EQ(filter.sort(), SavedItemFilterSort::expirationAscending);
    EXPECT_EQ(filter.sortRawValue(), "byPrice");
    filter.setSort(SavedItemFilterSort::titleAscending);
    EXPECT_EQ(filter.sortRawValue(), "titleAscending");
    // Several setters have run by now. Code that changes a filter has to set updatedAt itself when
    // the date should move.
    EXPECT_EQ(filter.updatedAt(), at); // no accessor touches it
}

class SubsystemRecordStoreTest : public StoreFixture
{
};

TEST_F(SubsystemRecordStoreTest, RecordsKeepTheirValuesThroughTheStore)
{
    // No item with this identifier is created. The case refers to it by value only, so saving must
    // succeed without it.
    const QUuid itemID = QUuid::createUuid();
    const QUuid caseID = QUuid::createUuid();
    context()->create<RepairCase>(caseID, itemID, RepairCaseKind::warrantyClaim, RepairCaseStatus::inRepair,
        "Écran fissuré", std::optional<QString>("SAV Nord"), std::nullopt, paris(2025, 5, 1), paris(2025, 5, 3),
        std::nullopt, 120.0, "EUR", std::nullopt);
    // The event points to its case through the same identifier, again a plain value and not a
    // relationship.
    context()->create<RepairCaseEvent>(
        QUuid::createUuid(), caseID, RepairCaseStatus::reported, paris(2025, 5, 1), std::nullopt);
    const QUuid tagA = QUuid::createUuid();
    const QUuid tagB = QUuid::createUuid();
    // Present and absent criteria are mixed on purpose, so that a reload confusing the category
    // and brand identifiers, or turning absence into an empty value, is noticed.
    context()->create<SavedItemFilter>(QUuid::createUuid(), "Bientôt", "lave", WarrantyStatus::expiringSoon,
        std::nullopt, QUuid::createUuid(), std::nullopt, QList<QUuid> { tagA, tagB }, 30,
        SavedItemFilterSort::purchaseDateDescending, now, now);
    context()->save();

    // Reading through a new context checks the stored values, not the objects still held by the
    // first one.
    auto fresh = container()->newContext();
    const QList<RepairCase*> cases = fresh->fetch<RepairCase>();
    ASSERT_EQ(cases.size(), 1);
    EXPECT_EQ(cases[0]->id(), caseID);
    EXPECT_EQ(cases[0]->itemID(), itemID);
    EXPECT_EQ(cases[0]->kind(), RepairCaseKind::warrantyClaim);
    EXPECT_EQ(cases[0]->status(), RepairCaseStatus::inRepair);
    EXPECT_EQ(cases[0]->summary(), "Écran fissuré");
    EXPECT_EQ(cases[0]->providerName(), "SAV Nord");
    // The absent reference must come back absent, not as an empty text.
    EXPECT_EQ(cases[0]->referenceNumber(), std::nullopt);
    EXPECT_EQ(cases[0]->updatedAt(), paris(2025, 5, 3));
    // Exact comparison is fine here, because 120.0 has an exact binary representation.
    EXPECT_EQ(cases[0]->cost(), 120.0);
    const QList<RepairCaseEvent*> events = fresh->fetch<RepairCaseEvent>();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]->repairCaseID(), caseID);
    EXPECT_EQ(events[0]->note(), std::nullopt);

    const QList<SavedItemFilter*> filters = fresh->fetch<SavedItemFilter>();
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0]->status(), WarrantyStatus::expiringSoon);
    EXPECT_EQ(filters[0]->categoryID(), std::nullopt);
    EXPECT_TRUE(filters[0]->brandID().has_value());
    // List equality includes order, so the two tags must come back as they were given.
    EXPECT_EQ(filters[0]->tagIDs(), (QList<QUuid> { tagA, tagB }));
    EXPECT_EQ(filters[0]->expirationWindowDays(), 30);
    EXPECT_EQ(filters[0]->sort(), SavedItemFilterSort::purchaseDateDescending);
    EXPECT_EQ(filters[0]->createdAt(), now);
}

} // namespace
