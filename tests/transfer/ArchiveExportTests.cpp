// The archive export of model rows: one golden document, and how rows become records.
#include "TransferFixture.h"

#include "model/DeviceWarranty.h"
#include "model/WarrantyExtension.h"
#include "transfer/ArchiveCodingError.h"
#include "transfer/DataTransferService.h"

#include <gtest/gtest.h>
#include <limits>

using namespace DataTransferService;

// Adds nothing to the fixture but a suite name; the rows come from makeSmallStore() in the
// fixture's context.
class ArchiveExport : public TransferFixture
{
};

// Compares the whole document, so a change in key order, spacing, escaping or number form fails
// here even where a reader would get the same values.
TEST_F(ArchiveExport, SmallStoreGivesTheGoldenDocument)
{
    makeSmallStore(*context());
    // The two items differ in what they leave out. The washer has its links, a warranty and an
    // extension; the radio has no brandID or serialNumber key at all, yet keeps "vendor" as an
    // empty text and its lists as []. An absent value thus has no key, while an empty one is
    // written. A resale price of 0 is written too, so zero does not count as absent.
    const QString expected = QStringLiteral(R"({
  "brands" : [
    {
      "id" : "00000000-0000-4000-8000-000000000002",
      "name" : "Bosch"
    }
  ],
  "buyers" : [
    {
      "firstName" : "Léa",
      "id" : "00000000-0000-4000-8000-000000000004",
      "lastName" : "Fontaine"
    }
  ],
  "categories" : [
    {
      "colorHex" : "#E67E22",
      "id" : "00000000-0000-4000-8000-000000000005",
      "name" : "Cuisine",
      "symbol" : "fork.knife"
    }
  ],
  "items" : [
    {
      "alertLeadDays" : [
        30,
        7
      ],
      "brand" : "Bosch",
      "brandID" : "00000000-0000-4000-8000-000000000002",
      "buyerID" : "00000000-0000-4000-8000-000000000004",
      "category" : "Cuisine",
      "categoryID" : "00000000-0000-4000-8000-000000000005",
      "currency" : "EUR",
      "extensions" : [
        {
          "cost" : 79.99,
          "durationMonths" : 36,
          "id" : "00000000-0000-4000-8000-000000000012",
          "isRenewable" : true,
          "nextRenewalDate" : "2027-03-14T00:00:00Z",
          "notes" : "Pièces et main-d’œuvre",
          "provider" : "Darty Max",
          "renewalFrequencyMonths" : 12,
          "startDate" : "2026-03-14T00:00:00Z"
        }
      ],
      "id" : "00000000-0000-4000-8000-000000000010",
      "isSampleData" : false,
      "lifecycle" : "Actif",
      "manufacturerID" : "00000000-0000-4000-8000-000000000001",
      "modelNumber" : "WAX32EH0FF",
      "notes" : "Livré et installé",
      "purchaseDate" : "2024-03-14T09:30:00Z",
      "purchasePrice" : 899,
      "receiptOCRText" : "TOTAL 899,00",
      "repairability" : "Facile",
      "replacementValue" : 999,
      "serialNumber" : "FD 0412 00817",
      "tagIDs" : [
        "00000000-0000-4000-8000-000000000006",
        "00000000-0000-4000-8000-000000000007"
      ],
      "title" : "Lave-linge Série 8",
      "vendor" : "Boulanger",
      "vendorID" : "00000000-0000-4000-8000-000000000003",
      "warranties" : [
        {
          "alertLeadDays" : 15,
          "contractNumber" : "CT-42\/B",
          "endDate" : "2026-03-14T00:00:00Z",
          "id" : "00000000-0000-4000-8000-000000000011",
          "kind" : "Légale",
          "providerName" : "Boulanger",
          "startDate" : "2024-03-14T00:00:00Z"
        }
      ],
      "warrantyDurationMonths" : 24
    },
    {
      "alertLeadDays" : [],
      "brand" : "Grundig",
      "category" : "Audio\/Vidéo",
      "currency" : "EUR",
      "extensions" : [],
      "id" : "00000000-0000-4000-8000-000000000020",
      "isSampleData" : true,
      "lifecycle" : "Donné",
      "lifecycleDate" : "2020-05-01T10:00:00Z",
      "purchaseDate" : "1998-12-24T18:00:00Z",
      "resalePrice" : 0,
      "tagIDs" : [],
      "title" : "Radio \"vintage\"",
      "vendor" : "",
      "warranties" : [],
      "warrantyDurationMonths" : 12
    }
  ],
  "manufacturers" : [
    {
      "id" : "00000000-0000-4000-8000-000000000001",
      "name" : "BSH Hausgeräte",
      "supportPhone" : "01 40 10 11 00",
      "websiteURL" : "https:\/\/www.bsh-group.com"
    }
  ],
  "tags" : [
    {
      "colorHex" : "#6C5CE7",
      "id" : "00000000-0000-4000-8000-000000000006",
      "name" : "Maison"
    },
    {
      "colorHex" : "#00B894",
      "id" : "00000000-0000-4000-8000-000000000007",
      "name" : "Garantie étendue"
    }
  ],
  "vendors" : [
    {
      "address" : "12 rue des Lilas, Lille",
      "companyName" : "Boulanger",
      "email" : "contact@boulanger.example",
      "id" : "00000000-0000-4000-8000-000000000003",
      "notes" : ""
    }
  ]
})");
    // Decoded to text first, so that a failure prints readable lines and not bytes.
    EXPECT_EQ(QString::fromUtf8(exportAll(*context())), expected);
}

TEST_F(ArchiveExport, WritesEveryRowPassedOnceAndNothingElse)
{
    const SmallStore s = makeSmallStore(*context());
    // The same manufacturer is passed twice and comes out as two records: rows are neither merged
    // nor checked for repeats. The store also holds items and a vendor, but their lists are passed
    // empty and stay empty, so the export follows its arguments and not the context.
    const Archive a = decodeJSON(json({}, { s.bsh, s.bsh }, { s.bosch }, {}, {}, {}, {}));
    EXPECT_EQ(a.items.size(), 0);
    EXPECT_EQ(a.manufacturers.size(), 2);
    // These lists are optional in an archive. The check shows that they are written even when
    // empty, and it ends the test before an absent one would be dereferenced below.
    ASSERT_TRUE(a.brands && a.vendors && a.buyers && a.categories && a.tags);
    EXPECT_EQ(a.brands->size(), 1);
    EXPECT_EQ(a.vendors->size(), 0);
}

TEST_F(ArchiveExport, ItemWithAnUnknownWarrantyKindKeepsItsText)
{
    const SmallStore s = makeSmallStore(*context());
    // Sets the stored text directly to something that is not among the usual kinds. The record has
    // to carry that text as it is, since falling back to a known kind would lose what the user's
    // data said.
    s.washer->warranties().front()->setKindRawValue(QStringLiteral("Constructeur+"));
    // Built straight from the row, without going through JSON, so the check is about the
    // conversion alone.
    const ItemRecord record(*s.washer);
    ASSERT_TRUE(record.warranties);
    EXPECT_EQ(record.warranties->front().kind, QStringLiteral("Constructeur+"));
}

TEST_F(ArchiveExport, AmountThatIsNotFiniteFailsTheWholeExport)
{
    const SmallStore s = makeSmallStore(*context());
    // JSON has no way to write infinity. The amount sits in an extension, one level below the
    // item, so the check has to reach nested records as well.
    s.washer->extensions().front()->setCost(std::numeric_limits<double>::infinity());
    // The radio comes first and is valid, but the call still throws: no document holding only the
    // good items is returned.
    EXPECT_THROW(json({ s.radio, s.washer }, {}, {}, {}, {}, {}, {}), ArchiveCodingError);
}
