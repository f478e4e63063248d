// The warranty records: the typed kind over its stored text, defaults, and acceptance of anything.
#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"
#include "model/WarrantyExtension.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

namespace
{

// Checks the records that describe cover: DeviceWarranty, WarrantyExtension and
// SharedWarrantyExtension. The kind of a warranty is a typed view over a stored text, so these
// tests go through both sides: text in and kind out, then kind in and text out. The records accept
// odd input, such as an end before the start, without correcting it. Most of this runs on objects
// without a store; the last test saves linked rows and reads them back through a second context.
TEST(DeviceWarrantyKind, StoredTextsReadAsTheirKindElseManufacturerAndStayUnchanged)
{
    struct Case {
        const char* why;
        QString stored;
        WarrantyKind expected;
    };
    // Matching is exact on case, spaces and accents, with one allowance: an accent stored as a
    // separate combining character equals the composed letter. Every text that fails to match
    // reads as manufacturer, so that result alone does not prove the text was "Fabricant".
    const Case cases[] = {
        { "manufacturer", "Fabricant", WarrantyKind::manufacturer },
        { "seller", "Vendeur", WarrantyKind::seller },
        { "supplemental", "Extension", WarrantyKind::supplemental },
        { "legal", "Légale", WarrantyKind::legal },
        { "legal, decomposed accent", QStringLiteral("Le\u0301gale"), WarrantyKind::legal },
        { "manufacturer in lower case", "fabricant", WarrantyKind::manufacturer },
        { "seller with a trailing space", "Vendeur ", WarrantyKind::manufacturer },
        { "legal without its accent", "Legale", WarrantyKind::manufacturer },
        { "empty text", "", WarrantyKind::manufacturer },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DeviceWarranty warranty;
        warranty.setKindRawValue(c.stored);
        EXPECT_EQ(warranty.kind(), c.expected);
        // Reading the kind must not tidy the text: "Vendeur " keeps its trailing space although it
        // reads as manufacturer.
        EXPECT_EQ(warranty.kindRawValue(), c.stored);
    }
}

TEST(DeviceWarrantyKind, WritingTheKindStoresItsRawValue)
{
    const QDateTime start = QDateTime::currentDateTimeUtc();
    // The end is one day before the start, and the constructor takes it without swapping or
    // refusing.
    DeviceWarranty seller(QUuid::createUuid(), WarrantyKind::seller, "Fnac", start, start.addDays(-1), std::nullopt,
        std::nullopt, std::nullopt);
    EXPECT_EQ(seller.kindRawValue(), "Vendeur");
    // An end before the start is kept as given.
    EXPECT_LT(seller.endDate(), seller.startDate());

    DeviceWarranty legal(
        QUuid::createUuid(), WarrantyKind::legal, "", start, start, std::nullopt, std::nullopt, std::nullopt);
    // The accent is written in its composed form, U+00E9, even though the decomposed form is
    // accepted when reading.
    EXPECT_EQ(legal.kindRawValue(), QStringLiteral("L\u00E9gale"));

    legal.setKindRawValue("n’importe quoi");
    QList<int> written;
    // Registered after the raw text was set, so the list holds only what setKind() causes.
    legal.addObserver([&written](PersistentModel*, int property) { written.append(property); });
    legal.setKind(WarrantyKind::supplemental);
    EXPECT_EQ(legal.kindRawValue(), "Extension");
    // Exactly one notification, and it names the raw text: the kind has no stored property of its
    // own, so observers must watch KindRawValue.
    EXPECT_EQ(written, QList<int> { DeviceWarranty::KindRawValue });
}

TEST(WarrantyRecords, NewRecordsHaveNoDocumentNoItemAndAPresentEmptyCoverList)
{
    DeviceWarranty warranty;
    EXPECT_EQ(warranty.documentData(), std::nullopt);
    EXPECT_EQ(warranty.documentFileExtension(), std::nullopt);
    EXPECT_EQ(warranty.item(), nullptr);
    EXPECT_EQ(warranty.kindRawValue(), "Fabricant");
    EXPECT_EQ(warranty.providerName(), "");

    // A renewable extension with 0 months and no next renewal date is accepted as it stands; the
    // flag does not require a date.
    WarrantyExtension extension(QUuid::createUuid(), "", std::nullopt, 0, QDateTime::currentDateTimeUtc(), true,
        std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(extension.item(), nullptr);
    EXPECT_EQ(extension.durationMonths(), 0);
    EXPECT_TRUE(extension.isRenewable());
    EXPECT_EQ(extension.nextRenewalDate(), std::nullopt);

    SharedWarrantyExtension contract;
    EXPECT_EQ(contract.documentData(), std::nullopt);
    EXPECT_TRUE(contract.coveredItems().isEmpty());
    // `back()` stands for coveredItems only while that property comes last in the schema. Adding
    // one after it would make the check look at the wrong entry.
    const std::vector<PropertyMetadata> metadata = SharedWarrantyExtension::schemaMetadata();
    EXPECT_TRUE(metadata.back().hasDefault); // coveredItems records the empty list, not nothing
}

// Gives the test below a store; the tests above need none.
class WarrantyRecordStoreTest : public StoreFixture
{
};

TEST_F(WarrantyRecordStoreTest, FetchedRecordsShowTheStoredValues)
{
    WarrantyItem* item = makeItem("Lave-linge", paris(2024, 2, 10));
    DeviceWarranty* warranty = addWarranty(item, WarrantyKind::seller, paris(2024, 2, 10), paris(2026, 2, 10));
    warranty->setDocumentData(QByteArray("%PDF-1.7"));
    warranty->setDocumentFileExtension("pdf");
    warranty->setAlertLeadDays(15);
    // The cost, the length and the renewal date are checked again after the read, as is the link
    // to the same item.
    addExtension(item, 12, 49.9, true, paris(2025, 7, 1));
    context()->save();

    // Reading through a new context shows what was saved, not the objects built above.
    auto fresh = container()->newContext();
    const QList<DeviceWarranty*> warranties = fresh->fetch<DeviceWarranty>();
    ASSERT_EQ(warranties.size(), 1);
    EXPECT_EQ(warranties[0]->kind(), WarrantyKind::seller);
    EXPECT_EQ(warranties[0]->endDate(), paris(2026, 2, 10));
    EXPECT_EQ(warranties[0]->alertLeadDays(), 15);
    EXPECT_EQ(warranties[0]->documentData(), QByteArray("%PDF-1.7"));
    EXPECT_EQ(warranties[0]->documentFileExtension(), "pdf");
    // Stops before the title is read if the link was lost.
    ASSERT_NE(warranties[0]->item(), nullptr);
    EXPECT_EQ(warranties[0]->item()->title(), "Lave-linge");

    const QList<WarrantyExtension*> extensions = fresh->fetch<WarrantyExtension>();
    ASSERT_EQ(extensions.size(), 1);
    EXPECT_EQ(extensions[0]->cost(), 49.9);
    EXPECT_EQ(extensions[0]->durationMonths(), 12);
    EXPECT_EQ(extensions[0]->nextRenewalDate(), paris(2025, 7, 1));
    // Compares pointers: within one context, both records must reach the same item object, not two
    // copies of it.
    EXPECT_EQ(extensions[0]->item(), warranties[0]->item());
}

} // namespace
