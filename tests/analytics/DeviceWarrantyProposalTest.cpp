// Device warranty proposal: filling, completeness, writing back and making a new warranty.
#include "analytics/DeviceWarrantyProposal.h"
#include "AnalyticsFixture.h"

#include <gtest/gtest.h>

namespace
{

// Follows a warranty proposal between the records and back: `newFor` fills it from an item,
// `editing` from a stored warranty, `apply` writes it over an existing warranty and `insert` makes
// a new one. The proposal is a plain value, so its fields can be changed freely and nothing
// reaches the store until one of the last two is called. Trimming and the correction of the end
// date happen at that point, not while the fields are set.
class DeviceWarrantyProposalTest : public AnalyticsFixture
{
};

// The provider sources are added from weakest to strongest: free brand text, then the brand
// record, then the manufacturer. Each one replaces the name found before it while the weaker ones
// stay set on the item.
TEST_F(DeviceWarrantyProposalTest, ANewProposalIsTheManufacturersFromThePurchase)
{
    WarrantyItem* item = makeItem("Perceuse", paris(2024, 3, 10, 15, 0), 24);
    item->setBrand(QStringLiteral("Texte libre"));
    EXPECT_EQ(DeviceWarrantyProposal::newFor(*item, calendar).providerName, QStringLiteral("Texte libre"));
    auto* brand = context()->create<Brand>();
    brand->setName(QStringLiteral("Makita"));
    item->setBrandEntity(brand);
    EXPECT_EQ(DeviceWarrantyProposal::newFor(*item, calendar).providerName, QStringLiteral("Makita"));
    item->setManufacturer(makeManufacturer(QStringLiteral("Makita Corporation")));

    const DeviceWarrantyProposal proposal = DeviceWarrantyProposal::newFor(*item, calendar);
    // The end is the purchase plus 24 calendar months with the time of day kept: 10 March 2024 at
    // 15:00 gives 10 March 2026 at 15:00.
    EXPECT_EQ(proposal,
        (DeviceWarrantyProposal { WarrantyKind::manufacturer, QStringLiteral("Makita Corporation"),
            paris(2024, 3, 10, 15, 0), paris(2026, 3, 10, 15, 0), QString(), 30, std::nullopt, std::nullopt }));

    // A duration of zero or less leaves the end at the purchase itself; -6 must not move it back
    // to September 2023.
    for (qint64 months : { 0, -6 }) {
        SCOPED_TRACE(months);
        item->setWarrantyDurationMonths(months);
        EXPECT_EQ(DeviceWarrantyProposal::newFor(*item, calendar).endDate, paris(2024, 3, 10, 15, 0));
    }
}

TEST_F(DeviceWarrantyProposalTest, ApplyingTrimsTextsAndNeverEndsBeforeTheStart)
{
    WarrantyItem* item = makeItem("Perceuse", paris(2024, 3, 10), 24);
    DeviceWarranty* warranty = addWarranty(item, WarrantyKind::seller, paris(2024, 3, 10), paris(2025, 3, 10));
    // No proposal field is set for the notes, so this text shows that applying leaves them alone.
    // The contract number is there to be overwritten: the first case must clear it.
    warranty->setNotes(QStringLiteral("Conservée"));
    warranty->setContractNumber(QStringLiteral("C-1"));

    // The first fields are what the user would enter, the ones from `complete` on are what is
    // expected. Completeness depends on the provider here: an end before the start or a blank
    // contract still counts as complete.
    struct Case {
        const char* why;
        QString provider;
        QString contract;
        QDateTime end;
        bool complete;
        QString storedProvider;
        std::optional<QString> storedContract;
        QDateTime storedEnd;
    };
    const Case cases[] = {
        { "blank provider and contract", QStringLiteral("  \n "), QStringLiteral("   "), paris(2026, 1, 1), false,
            QString(), std::nullopt, paris(2026, 1, 1) },
        { "padded texts", QStringLiteral(" Darty \t"), QStringLiteral("  AB-12 "), paris(2026, 1, 1), true,
            QStringLiteral("Darty"), QStringLiteral("AB-12"), paris(2026, 1, 1) },
        { "end before start", QStringLiteral("Darty"), QString(), paris(2023, 1, 1), true, QStringLiteral("Darty"),
            std::nullopt, paris(2024, 3, 10) },
    };
    // One warranty passes through all the cases, so each starts from what the previous one stored,
    // and the proposal is read again each time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DeviceWarrantyProposal proposal = DeviceWarrantyProposal::editing(*warranty);
        proposal.kind = WarrantyKind::supplemental;
        proposal.providerName = c.provider;
        proposal.contractNumber = c.contract;
        proposal.startDate = paris(2024, 3, 10);
        proposal.endDate = c.end;
        proposal.alertLeadDays = 7;
        proposal.documentData = QByteArray("%PDF-1.7");
        proposal.documentFileExtension = QStringLiteral("pdf");
        EXPECT_EQ(proposal.isComplete(), c.complete);
        // Applying doesn't require completeness. A blank provider is stored as an empty text, but
        // a blank contract number as no value. An end of 1 January 2023 is raised to the start, 10
        // March 2024.
        proposal.apply(*warranty);
        EXPECT_EQ(warranty->kindRawValue(), rawValue(WarrantyKind::supplemental));
        EXPECT_EQ(warranty->providerName(), c.storedProvider);
        EXPECT_EQ(warranty->contractNumber(), c.storedContract);
        EXPECT_EQ(warranty->endDate(), c.storedEnd);
        EXPECT_EQ(warranty->alertLeadDays(), 7);
        EXPECT_EQ(warranty->documentData(), QByteArray("%PDF-1.7"));
        EXPECT_EQ(warranty->documentFileExtension(), QStringLiteral("pdf"));
        EXPECT_EQ(warranty->notes(), QStringLiteral("Conservée"));
        EXPECT_EQ(warranty->item(), item);
    }
}

TEST_F(DeviceWarrantyProposalTest, EditingReadsTheWarrantyAndWritesItBackUnchanged)
{
    WarrantyItem* item = makeItem("Perceuse", paris(2024, 3, 10), 24);
    DeviceWarranty* warranty = addWarranty(item, WarrantyKind::legal, paris(2024, 3, 10), paris(2026, 3, 10));
    warranty->setKindRawValue(QStringLiteral("Inconnue")); // reads as manufacturer
    const DeviceWarrantyProposal proposal = DeviceWarrantyProposal::editing(*warranty);
    EXPECT_EQ(proposal.kind, WarrantyKind::manufacturer);
    EXPECT_EQ(proposal.contractNumber, QString());
    EXPECT_EQ(proposal.providerName, QStringLiteral("Fournisseur"));

    // Puts a known kind back before the round trip. The absent contract number is read as an empty
    // text and must be written back as absent, not as an empty value.
    warranty->setKind(WarrantyKind::legal);
    DeviceWarrantyProposal::editing(*warranty).apply(*warranty);
    EXPECT_EQ(warranty->contractNumber(), std::nullopt);
    EXPECT_EQ(DeviceWarrantyProposal::editing(*warranty), DeviceWarrantyProposal::editing(*warranty));
}

TEST_F(DeviceWarrantyProposalTest, InsertingAppendsANewWarrantyToTheItem)
{
    WarrantyItem* item = makeItem("Perceuse", paris(2024, 3, 10), 24);
    DeviceWarrantyProposal proposal = DeviceWarrantyProposal::newFor(*item, calendar);
    DeviceWarranty* first = proposal.insert(*item, *context());
    EXPECT_EQ(item->warranties(), QList<DeviceWarranty*> { first });

    // This warranty stands between the two inserted ones, so `last()` being `third` shows that
    // `insert` appends. The same proposal serves twice, and each call makes a record with its own
    // identifier.
    addWarranty(item, WarrantyKind::seller, paris(2024, 3, 10), paris(2025, 3, 10));
    proposal.providerName = QStringLiteral(" Assureur ");
    DeviceWarranty* third = proposal.insert(*item, *context());
    ASSERT_EQ(item->warranties().size(), 3);
    EXPECT_EQ(item->warranties().last(), third);
    EXPECT_EQ(third->item(), item);
    EXPECT_EQ(third->providerName(), QStringLiteral("Assureur"));
    EXPECT_EQ(third->endDate(), paris(2026, 3, 10));
    EXPECT_NE(third->id(), first->id());
    EXPECT_TRUE(context()->hasChanges());
    // The inserted records are pending changes until this save; the fetch afterwards must find the
    // two inserted warranties and the one added directly.
    context()->save();
    EXPECT_EQ(context()->fetch<DeviceWarranty>().size(), 3);
}

} // namespace
