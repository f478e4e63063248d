// The item form without widgets: loading, fingerprint, drafts and change signals.
#include "EditorFixture.h"
#include "editor/ItemEditorRecords.h"

#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"
#include "text/TextKit.h"

#include <QSignalSpy>
#include <functional>

namespace
{
using Field = ItemFormViewModel::Field;

// These tests run ItemFormViewModel with no widget at all. load fills the form from an item, or
// from defaults when the item is null, and takes the initial fingerprint that later edits are
// measured against. Warranty drafts are read as a list, changed, and handed back whole through
// setWarrantyDrafts. syncDraftDates and refreshDraftProviders run after a setter, as separate
// calls, to bring untouched drafts in line with the new values.
class ItemFormLoading : public EditorFixture
{
};

// The buyer is found by comparing the last argument with each id text. Paul stands second in the
// list, so a form that simply took the first buyer would fail here, whereas the category is the
// first of its list.
TEST_F(ItemFormLoading, NewItemTakesFirstCategoryDefaultBuyerAndOneManufacturerDraft)
{
    auto* computers = category(QStringLiteral("Informatique"));
    category(QStringLiteral("Maison"));
    auto* anne = buyer(QStringLiteral("Martin"));
    auto* paul = buyer(QStringLiteral("Durand"));
    auto* acme = brand(QStringLiteral("Acme"));

    auto form = newForm();
    // The brand is set before load because load builds the manufacturer draft and names its
    // provider at that moment. It also shows that loading no item leaves a brand already chosen in
    // place.
    form->setBrand(acme);
    form->load(nullptr, context()->fetch<EquipmentCategory>(), {}, {}, { anne, paul }, TextKit::uuidText(paul->id()));

    EXPECT_EQ(form->category(), computers);
    EXPECT_EQ(form->buyer(), paul);
    ASSERT_EQ(form->warrantyDrafts().size(), 1);
    const WarrantyDraft& draft = form->warrantyDrafts().first();
    EXPECT_EQ(draft.kind, WarrantyKind::manufacturer);
    EXPECT_EQ(draft.providerName, QStringLiteral("Acme")); // no manufacturer: the brand's name
    EXPECT_EQ(draft.startDate, form->purchaseDate());
    // Nothing sets a duration here, so 24 months is the form's default. The end is computed from
    // the form's own purchase date, which this test leaves at its default too.
    EXPECT_EQ(draft.endDate, Calendar::current().addingMonths(24, form->purchaseDate()));
    EXPECT_EQ(draft.alertLeadDays, 30);
    // The defaults filled in by load belong to the initial fingerprint. Otherwise a new form
    // nobody has touched would already count as changed.
    EXPECT_EQ(form->currentFingerprint(), form->empreinteInitiale());
}

TEST_F(ItemFormLoading, NewItemWithoutMatchingBuyerOrCategoriesHasNone)
{
    auto* anne = buyer(QStringLiteral("Martin"));
    // Three texts that must select nobody: an empty one, the id of no known buyer, and Anne's own
    // id written without braces by QUuid. The last one shows that the text must match the form
    // TextKit::uuidText writes, not merely denote the same id.
    for (const QString& defaultBuyer :
        { QString(), TextKit::uuidText(QUuid::createUuid()), anne->id().toString(QUuid::WithoutBraces) }) {
        auto form = newForm();
        form->load(nullptr, {}, {}, {}, { anne }, defaultBuyer);
        EXPECT_EQ(form->buyer(), nullptr) << defaultBuyer.toStdString();
        EXPECT_EQ(form->category(), nullptr);
    }
}

TEST_F(ItemFormLoading, ExistingItemMatchesLegacyTextsExactlyAndFirstOfEqualNames)
{
    // Two categories share the name and a third differs only in case. The later check compares
    // pointers, so it tells the first from its namesake, which a comparison of names could not do.
    auto* first = category(QStringLiteral("Cuisine"));
    category(QStringLiteral("Cuisine"));
    category(QStringLiteral("cuisine"));
    auto* acme = brand(QStringLiteral("Acme"));
    vendor(QString()); // an empty company name never matches an absent vendor text
    auto* shop = vendor(QStringLiteral("Boulanger"));
    WarrantyItem* item = makeItem(QStringLiteral("Four"), paris(2024, 3, 1));
    item->setCategoryRawValue(QStringLiteral("Cuisine"));
    item->setBrand(QStringLiteral("Acme"));
    item->setVendor(QStringLiteral("Boulanger"));

    auto form = newForm();
    form->load(item, context()->fetch<EquipmentCategory>(), { acme }, context()->fetch<Vendor>(), {}, QString());
    EXPECT_EQ(form->category(), first);
    EXPECT_EQ(form->brand(), acme);
    EXPECT_EQ(form->vendor(), shop);

    // An absent vendor text and an empty one are different things. If the missing text were turned
    // into an empty string before the search, the vendor with the empty name would be selected.
    item->setVendor(std::nullopt);
    auto second = newForm();
    second->load(item, {}, {}, context()->fetch<Vendor>(), {}, QString());
    EXPECT_EQ(second->vendor(), nullptr);
}

TEST_F(ItemFormLoading, ExistingItemGetsOneDraftPerWarrantyOrOneManufacturerDraft)
{
    // An item without warranties gets a draft built from its own purchase date and its 12 months,
    // so 1 March 2024 gives an end on 1 March 2025 rather than one at the default of 24 months.
    WarrantyItem* bare = makeItem(QStringLiteral("Lampe"), paris(2024, 3, 1), 12);
    auto form = newForm();
    form->load(bare, {}, {}, {}, {}, QString());
    ASSERT_EQ(form->warrantyDrafts().size(), 1);
    EXPECT_EQ(form->warrantyDrafts().first().kind, WarrantyKind::manufacturer);
    EXPECT_EQ(form->warrantyDrafts().first().endDate, paris(2025, 3, 1));

    WarrantyItem* covered = makeItem(QStringLiteral("Lave-linge"), paris(2024, 3, 1));
    DeviceWarranty* maker = addWarranty(covered, WarrantyKind::manufacturer, paris(2024, 3, 1), paris(2026, 3, 1));
    DeviceWarranty* seller = addWarranty(covered, WarrantyKind::seller, paris(2024, 3, 1), paris(2025, 3, 1));
    seller->setContractNumber(std::nullopt);
    auto loaded = newForm();
    loaded->load(covered, {}, {}, {}, {}, QString());
    ASSERT_EQ(loaded->warrantyDrafts().size(), 2);
    // Drafts keep the order and the ids of the stored warranties. The ids matter beyond loading:
    // saving uses them to update a warranty in place instead of inserting a second one.
    EXPECT_EQ(loaded->warrantyDrafts().at(0).id, maker->id());
    EXPECT_EQ(loaded->warrantyDrafts().at(1).id, seller->id());
    // An absent contract number becomes an empty string in the draft, and this conversion alone
    // must not make the form look edited.
    EXPECT_EQ(loaded->warrantyDrafts().at(1).contractNumber, QString());
    EXPECT_EQ(loaded->currentFingerprint(), loaded->empreinteInitiale());
}

// Line breaks and tabs count as white space as well as blanks. The title only has to contain
// something else; it may keep white space around it.
TEST_F(ItemFormLoading, CanSaveNeedsATitleBeyondWhiteSpace)
{
    auto form = newForm();
    form->setTitle(QStringLiteral(" \n\t "));
    EXPECT_FALSE(form->canSave());
    form->setTitle(QStringLiteral("  Perceuse \n"));
    EXPECT_TRUE(form->canSave());
}

class ItemFormFingerprint : public EditorFixture
{
protected:
    // Gives each test a form with no unsaved changes, holding a receipt and exactly one warranty,
    // so drafts[0] can be used without a check.
    std::unique_ptr<ItemFormViewModel> loaded()
    {
        WarrantyItem* item = makeItem(QStringLiteral("Télévision"), paris(2024, 5, 2));
        item->setReceiptData(QByteArray("receipt-A"));
        item->setReceiptFileExtension(QStringLiteral("pdf"));
        addWarranty(item, WarrantyKind::manufacturer, paris(2024, 5, 2), paris(2026, 5, 2));
        auto form = newForm();
        form->load(item, {}, {}, {}, {}, QString());
        return form;
    }
};

TEST_F(ItemFormFingerprint, TypingAndDeletingACharacterRestoresEquality)
{
    auto form = loaded();
    form->setTitle(form->title() + QLatin1Char('x'));
    EXPECT_TRUE(form->hasUnsavedChanges());
    // Going back to the old text must clear the state again, so the answer comes from comparing
    // values and not from a flag raised by the setters.
    form->setTitle(form->title().chopped(1));
    EXPECT_FALSE(form->hasUnsavedChanges());
}

TEST_F(ItemFormFingerprint, DraftDatesCountAndDraftNotesDoNot)
{
    auto form = loaded();
    // This list is a copy: changing a draft in it has no effect on the form until
    // setWarrantyDrafts writes it back.
    QList<WarrantyDraft> drafts = form->warrantyDrafts();
    drafts[0].notes = QStringLiteral("Carton gardé au grenier");
    form->setWarrantyDrafts(drafts);
    EXPECT_FALSE(form->hasUnsavedChanges());
    // The changed notes are still in the list here. Since they made no difference above, the one
    // added day alone explains the unsaved change.
    drafts[0].endDate = drafts[0].endDate.addDays(1);
    form->setWarrantyDrafts(drafts);
    EXPECT_TRUE(form->hasUnsavedChanges());
}

// A user who only attaches a document, or swaps the receipt for one of the same length, must be
// asked before the input is dropped.
TEST_F(ItemFormFingerprint, AttachmentsCountByIdentityNotOnlyByLength)
{
    auto form = loaded();
    form->setReceiptData(QByteArray("receipt-B")); // same length
    EXPECT_TRUE(form->hasUnsavedChanges());
    // A new array with the same bytes counts as the same receipt, so the contents decide and not
    // the buffer that holds them.
    form->setReceiptData(QByteArray("receipt-A"));
    EXPECT_FALSE(form->hasUnsavedChanges());

    QList<WarrantyDraft> drafts = form->warrantyDrafts();
    drafts[0].setDocument(QByteArray("%PDF-1.4 guarantee"), QStringLiteral("pdf"));
    form->setWarrantyDrafts(drafts);
    EXPECT_TRUE(form->hasUnsavedChanges());
    // The document and its extension are cleared together, which brings the draft back to what
    // load produced.
    drafts[0].setDocument(std::nullopt, std::nullopt);
    form->setWarrantyDrafts(drafts);
    EXPECT_FALSE(form->hasUnsavedChanges());
}

TEST_F(ItemFormFingerprint, PendingContractsAndTagsCount)
{
    auto form = loaded();
    auto* contract = context()->create<SharedWarrantyExtension>();
    form->setContratsEnAttente({ contract });
    EXPECT_TRUE(form->hasUnsavedChanges());
    // The pending contracts are emptied first, since a contract left there would make the next
    // expectation true whatever the tags did.
    form->setContratsEnAttente({});
    form->setSelectedTagIDs({ QUuid::createUuid() });
    EXPECT_TRUE(form->hasUnsavedChanges());
}

TEST(ItemFormSignals, SettersSignalOnlyOnARealChange)
{
    // Built directly with a fixed clock, so the purchase date the form starts with does not depend
    // on the day the test is run.
    ItemFormViewModel form([] { return QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC); }, std::nullopt);
    QSignalSpy changed(&form, &ItemFormViewModel::changed);
    QSignalSpy moved(&form, &ItemFormViewModel::purchaseDateChanged);
    form.setTitle(QString());
    form.setPrice(std::nullopt);
    // 24 is already the default duration, just as the empty title and the missing price are the
    // starting values, so none of these four calls may signal.
    form.setDuration(24);
    form.setPurchaseDate(form.purchaseDate());
    EXPECT_EQ(changed.count(), 0);

    // Kept before the setter runs, because purchaseDateChanged carries the old date. A listener
    // needs that date to call syncDraftDates, which must know what the defaults were before the
    // change.
    const QDateTime before = form.purchaseDate();
    form.setPurchaseDate(before.addDays(-3));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.first().first().toDateTime(), before);
    form.setTitle(QStringLiteral("Vélo"));
    form.setWarrantyDrafts(form.warrantyDrafts()); // the drafts notify on every write
    // One signal each for the date, the title and the drafts. The drafts count although the same
    // list was written back, so a listener cannot take changed as proof of a difference.
    EXPECT_EQ(changed.count(), 3);
}

class WarrantyDrafts : public EditorFixture
{
};

// February 2025 has no 31st, so one month after 31 January ends on the 28th. Wrapping the three
// extra days would give 3 March. The hour of the purchase is kept.
TEST_F(WarrantyDrafts, MonthsAreAddedWithoutWrapping)
{
    auto form = newForm();
    form->setPurchaseDate(paris(2025, 1, 31, 10));
    // Date and duration come before load, which reads both when it creates the manufacturer draft.
    form->setDuration(1);
    form->load(nullptr, {}, {}, {}, {}, QString());
    EXPECT_EQ(form->warrantyDrafts().first().endDate, paris(2025, 2, 28, 10));
}

TEST_F(WarrantyDrafts, SellerDraftReachesTheLegalEndWhenItIsLater)
{
    struct Case {
        const char* name;
        QDateTime legalEnd;
        QDateTime expectedSellerEnd;
    };
    const QDateTime bought = paris(2025, 1, 10);
    // A seller draft normally lasts 12 months, here until 10 January 2026. A legal end in 2027 is
    // later and replaces it; one in June 2025 is earlier and is ignored. The duration of 36 months
    // would give 10 January 2028, which neither case expects.
    for (const Case& c : { Case { "legal ends later", paris(2027, 1, 10), paris(2027, 1, 10) },
             Case { "legal ends earlier", paris(2025, 6, 1), paris(2026, 1, 10) } }) {
        auto form = newForm();
        form->setPurchaseDate(bought);
        form->setDuration(36);
        form->addWarrantyDraft(WarrantyKind::legal);
        QList<WarrantyDraft> drafts = form->warrantyDrafts();
        drafts[0].endDate = c.legalEnd;
        // The legal end has to be in the form before the seller draft is added, since
        // addWarrantyDraft works out the seller's end from the drafts present at that moment.
        form->setWarrantyDrafts(drafts);
        form->addWarrantyDraft(WarrantyKind::seller);
        EXPECT_EQ(form->warrantyDrafts().last().endDate, c.expectedSellerEnd) << c.name;
        EXPECT_EQ(form->warrantyDrafts().first().endDate, c.legalEnd) << c.name;
    }
}

TEST_F(WarrantyDrafts, OtherKindsTakeTwelveMonthsWhateverTheDuration)
{
    auto form = newForm();
    form->setPurchaseDate(paris(2025, 4, 1));
    form->setDuration(60);
    // The manufacturer kind is added as the contrast: it follows the 60 months to 1 April 2030,
    // while the two others stop after 12 months on 1 April 2026.
    for (WarrantyKind kind : { WarrantyKind::legal, WarrantyKind::supplemental, WarrantyKind::manufacturer })
        form->addWarrantyDraft(kind);
    const auto& d = form->warrantyDrafts();
    EXPECT_EQ(d[0].endDate, paris(2026, 4, 1));
    EXPECT_EQ(d[1].endDate, paris(2026, 4, 1));
    EXPECT_EQ(d[2].endDate, paris(2030, 4, 1));
    for (const WarrantyDraft& draft : d) {
        EXPECT_EQ(draft.alertLeadDays, 30);
        EXPECT_TRUE(draft.contractNumber.isEmpty());
        EXPECT_TRUE(draft.notes.isEmpty());
    }
}

TEST_F(WarrantyDrafts, SyncMovesOnlyDraftsStillOnTheirDefaultInstants)
{
    auto form = newForm();
    const QDateTime bought = paris(2025, 3, 10, 9);
    form->setPurchaseDate(bought);
    form->addWarrantyDraft(WarrantyKind::manufacturer);
    form->addWarrantyDraft(WarrantyKind::manufacturer);
    QList<WarrantyDraft> drafts = form->warrantyDrafts();
    drafts[1].endDate = drafts[1].endDate.addSecs(1); // changed by the user, if only by a second
    form->setWarrantyDrafts(drafts);

    form->setPurchaseDate(paris(2025, 4, 2, 9));
    // The setter leaves the drafts alone; this call moves them. It receives the old date and
    // duration to recompute the old defaults, and reads the new values from the form. The first
    // draft still ran from 10 March 2025 to 10 March 2027, so both its dates move. The second ends
    // one second off, so even its start stays.
    form->syncDraftDates(bought, form->duration());
    EXPECT_EQ(form->warrantyDrafts()[0].startDate, paris(2025, 4, 2, 9));
    EXPECT_EQ(form->warrantyDrafts()[0].endDate, paris(2027, 4, 2, 9));
    EXPECT_EQ(form->warrantyDrafts()[1].startDate, bought);
    EXPECT_EQ(form->warrantyDrafts()[1].endDate, paris(2027, 3, 10, 9).addSecs(1));
}

TEST_F(WarrantyDrafts, ADurationChangeMovesTheManufacturerDraftOnly)
{
    auto form = newForm();
    form->setPurchaseDate(paris(2025, 3, 10));
    form->addWarrantyDraft(WarrantyKind::manufacturer);
    form->addWarrantyDraft(WarrantyKind::seller);
    form->setDuration(36);
    // Only the duration differs, so the current purchase date is passed along with the old 24
    // months. The manufacturer's end goes from 10 March 2027 to 10 March 2028; the seller's 12
    // months do not depend on the duration.
    form->syncDraftDates(form->purchaseDate(), 24);
    EXPECT_EQ(form->warrantyDrafts()[0].endDate, paris(2028, 3, 10));
    EXPECT_EQ(form->warrantyDrafts()[1].endDate, paris(2026, 3, 10));
}

TEST_F(WarrantyDrafts, ALegalDraftFromThePurchaseMovesWithItAndKeepsItsLength)
{
    struct Case {
        const char* name;
        QDateTime start;
        QDateTime end;
        QDateTime movedStart;
        QDateTime movedEnd;
    };
    // Bought on 17/12/2026, corrected to 12/09/2024.
    const QDateTime bought = paris(2026, 12, 17, 9);
    const QDateTime corrected = paris(2024, 9, 12, 9);
    // A legal draft moves whenever its start is still the old purchase date, whatever its end,
    // unlike a manufacturer draft. In the third case 17/12/2026 to 20/12/2028 is 24 months and 3
    // days, so 12/09/2024 leads to 12/09/2026 and then 15/09/2026. In the fourth the start differs
    // from the purchase, so nothing moves.
    const Case cases[] = {
        { "the law's 24 months", bought, paris(2028, 12, 17, 9), corrected, paris(2026, 9, 12, 9) },
        { "36 months set in the settings", bought, paris(2029, 12, 17, 9), corrected, paris(2027, 9, 12, 9) },
        { "an end moved by hand", bought, paris(2028, 12, 20, 9), corrected, paris(2026, 9, 15, 9) },
        { "a start set apart by the user", paris(2026, 12, 20, 9), paris(2028, 12, 20, 9), paris(2026, 12, 20, 9),
            paris(2028, 12, 20, 9) },
    };
    for (const Case& c : cases) {
        auto form = newForm();
        form->setPurchaseDate(bought);
        form->addWarrantyDraft(WarrantyKind::legal);
        QList<WarrantyDraft> drafts = form->warrantyDrafts();
        drafts[0].startDate = c.start;
        drafts[0].endDate = c.end;
        form->setWarrantyDrafts(drafts);

        form->setPurchaseDate(corrected);
        form->syncDraftDates(bought, form->duration());
        EXPECT_EQ(form->warrantyDrafts()[0].startDate, c.movedStart) << c.name;
        EXPECT_EQ(form->warrantyDrafts()[0].endDate, c.movedEnd) << c.name;

        // A change of the manufacturer's length is none of the law's business.
        form->setDuration(36);
        form->syncDraftDates(form->purchaseDate(), 24);
        EXPECT_EQ(form->warrantyDrafts()[0].startDate, c.movedStart) << c.name;
        EXPECT_EQ(form->warrantyDrafts()[0].endDate, c.movedEnd) << c.name;
    }
}

TEST_F(WarrantyDrafts, TheLegalPlaceholderProviderFollowsTheChosenVendorOnly)
{
    auto form = newForm();
    form->addWarrantyDraft(WarrantyKind::legal);
    form->addWarrantyDraft(WarrantyKind::seller);
    form->addWarrantyDraft(WarrantyKind::legal);
    QList<WarrantyDraft> drafts = form->warrantyDrafts();
    // In a legal draft this word stands for a vendor not yet chosen. The same word in a seller
    // draft is an ordinary name and must survive, as must a real name in a legal draft.
    drafts[0].providerName = QStringLiteral("Vendeur");
    drafts[1].providerName = QStringLiteral("Vendeur"); // a seller named so by the user
    drafts[2].providerName = QStringLiteral("Fnac");
    form->setWarrantyDrafts(drafts);
    const auto providers = [&] {
        QStringList out;
        for (const WarrantyDraft& d : form->warrantyDrafts())
            out.append(d.providerName);
        return out;
    };

    form->refreshDraftProviders(); // no vendor yet: the word stays
    EXPECT_EQ(providers(), (QStringList { "Vendeur", "Vendeur", "Fnac" }));
    form->setVendor(vendor(QStringLiteral("Darty")));
    form->refreshDraftProviders();
    EXPECT_EQ(providers(), (QStringList { "Darty", "Vendeur", "Fnac" }));
    // Once replaced, the word is gone for good: removing the vendor neither restores it nor
    // empties the name.
    form->setVendor(nullptr);
    form->refreshDraftProviders();
    EXPECT_EQ(providers(), (QStringList { "Darty", "Vendeur", "Fnac" }));
}

TEST_F(WarrantyDrafts, ProvidersFillOnlyWhenEmpty)
{
    auto form = newForm();
    form->addWarrantyDraft(WarrantyKind::manufacturer);
    form->addWarrantyDraft(WarrantyKind::seller);
    form->addWarrantyDraft(WarrantyKind::legal);
    form->addWarrantyDraft(WarrantyKind::supplemental);
    form->addWarrantyDraft(WarrantyKind::manufacturer);
    QList<WarrantyDraft> drafts = form->warrantyDrafts();
    // A single space counts as a name, so this second manufacturer draft must not become Bosch.
    // The supplemental draft stays empty because neither the manufacturer nor the vendor supplies
    // its provider.
    drafts[4].providerName = QStringLiteral(" ");
    form->setWarrantyDrafts(drafts);

    form->setManufacturer(manufacturer(QStringLiteral("Bosch")));
    form->setVendor(vendor(QStringLiteral("Darty")));
    form->refreshDraftProviders();
    QStringList providers;
    for (const WarrantyDraft& d : form->warrantyDrafts())
        providers.append(d.providerName);
    EXPECT_EQ(providers, (QStringList { "Bosch", "Darty", "Darty", "", " " }));

    form->setManufacturer(nullptr);
    form->refreshDraftProviders();
    EXPECT_EQ(form->warrantyDrafts()[0].providerName, QStringLiteral("Bosch"));
}

TEST_F(WarrantyDrafts, RemovingTheOnlyDraftLeavesNone)
{
    auto form = newForm();
    form->load(nullptr, {}, {}, {}, {}, QString());
    // An id that matches no draft is ignored. Removing the last draft afterwards must not make the
    // form create a replacement.
    form->removeWarrantyDraft(QUuid::createUuid());
    EXPECT_EQ(form->warrantyDrafts().size(), 1);
    form->removeWarrantyDraft(form->warrantyDrafts().first().id);
    EXPECT_TRUE(form->warrantyDrafts().isEmpty());
}
// The lists a new editor opens with are kept between editors: each step's brands must be those a
// fresh reading gives, in name order, after every kind of change, saved or not.
TEST_F(ItemFormLoading, TheKeptPickerListsAreThoseAFreshReadingGivesAfterEveryChange)
{
    // This local helper hides the fixture's brand and does not save, so that each step can decide
    // whether its change reaches the store.
    const auto brand = [&](const QString& name) {
        auto* b = context()->create<Brand>();
        b->setName(name);
        return b;
    };
    Brand* miele = brand(QStringLiteral("Miele"));
    Brand* bosch = nullptr;
    context()->save();
    const auto names = [](const QList<Brand*>& brands) {
        QStringList found;
        for (const Brand* b : brands)
            found.append(b->name());
        return found;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList brands;
    };
    // The steps share one context and build on each other, so their order matters: the third fills
    // bosch, which the last one deletes. Renaming Miele to Atlas also puts it ahead of Bosch, so a
    // kept list has to be sorted again and not just show the new name.
    const std::vector<Step> steps {
        { "first reading", [] {}, { QStringLiteral("Miele") } },
        { "read again without a change", [] {}, { QStringLiteral("Miele") } },
        { "a brand saved", [&] { bosch = brand(QStringLiteral("Bosch")), context()->save(); },
            { QStringLiteral("Bosch"), QStringLiteral("Miele") } },
        { "a brand renamed", [&] { miele->setName(QStringLiteral("Atlas")), context()->save(); },
            { QStringLiteral("Atlas"), QStringLiteral("Bosch") } },
        { "a brand made, not saved", [&] { brand(QStringLiteral("Zeta")); },
            { QStringLiteral("Atlas"), QStringLiteral("Bosch"), QStringLiteral("Zeta") } },
        { "the unsaved brand rolled back", [&] { context()->rollback(); },
            { QStringLiteral("Atlas"), QStringLiteral("Bosch") } },
        { "a brand deleted", [&] { context()->remove(bosch), context()->save(); }, { QStringLiteral("Atlas") } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const ItemEditorRecords kept = ItemEditorRecords::kept(*context());
        // The written list is checked as well as the fresh reading below, because a mistake common
        // to both readings would let them agree with each other.
        EXPECT_EQ(names(kept.brands), step.brands);
        EXPECT_EQ(names(kept.brands), names(ItemEditorRecords::fetch(*context()).brands));
    }
}
} // namespace
