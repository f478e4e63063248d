// Saving through the form and the item repository: fields, trimming, warranties, failures, follow-up.
#include "EditorFixture.h"

#include "model/DeviceWarranty.h"
#include "model/SharedWarrantyExtension.h"

#include <QCoreApplication>
#include <QSet>

namespace
{
// Each test fills a form, saves it and then reads the records back from the context. Saving with a
// null item creates one, and saving with an existing item updates it; the second argument lists
// the tags that can be attached. The form's drafts carry the ids that link them to stored
// warranties from one save to the next. When a save is refused or fails, the form must keep its
// input for another try.
class ItemRepository : public EditorFixture
{
protected:
    // The purchase date is set before load, so that the manufacturer draft starts on it. The title
    // comes after, so the form differs from its initial fingerprint until it is saved.
    std::unique_ptr<ItemFormViewModel> newItemForm(const QString& title, std::optional<qint64> legalMonths)
    {
        auto form = newForm(legalMonths);
        form->setPurchaseDate(paris(2025, 2, 1));
        form->load(nullptr, {}, {}, {}, {}, QString());
        form->setTitle(title);
        return form;
    }
    // Keeps the item's own order, so comparisons with this list check the order of the warranties
    // as well as their kinds.
    static QList<WarrantyKind> kinds(const WarrantyItem* item)
    {
        QList<WarrantyKind> out;
        for (const DeviceWarranty* w : item->warranties())
            out.append(w->kind());
        return out;
    }
};

TEST_F(ItemRepository, CreatesWithTheLegacyCategoryTextAndTrimsOnlyWhatIsTrimmed)
{
    auto form = newItemForm(QStringLiteral("  Robot cuiseur "), std::nullopt);
    form->setSerialNumber(QStringLiteral(" SN-42\n"));
    form->setModelNumber(QString());
    QList<WarrantyDraft> drafts = form->warrantyDrafts();
    drafts[0].providerName = QStringLiteral("   ");
    drafts[0].contractNumber = QStringLiteral(" \t");
    drafts[0].notes = QStringLiteral("\n");
    form->setWarrantyDrafts(drafts);

    ASSERT_TRUE(form->save(nullptr, {}));
    const QList<WarrantyItem*> items = context()->fetch<WarrantyItem>();
    ASSERT_EQ(items.size(), 1);
    const WarrantyItem* item = items.first();
    // The title and the provider name are stored as typed, even when the latter is all blanks. The
    // serial number is trimmed, and a model number, contract number or note with nothing left is
    // stored as absent, not as an empty string.
    EXPECT_EQ(item->title(), QStringLiteral("  Robot cuiseur "));
    EXPECT_EQ(item->categoryRawValue(), QStringLiteral("Autre"));
    EXPECT_EQ(item->categoryEntity(), nullptr);
    EXPECT_EQ(item->serialNumber(), QStringLiteral("SN-42"));
    EXPECT_EQ(item->modelNumber(), std::nullopt);
    ASSERT_EQ(item->warranties().size(), 1);
    const DeviceWarranty* w = item->warranties().first();
    EXPECT_EQ(w->providerName(), QStringLiteral("   "));
    EXPECT_EQ(w->contractNumber(), std::nullopt);
    EXPECT_EQ(w->notes(), std::nullopt);
    // The stored warranty takes the draft's id, which lets a later save from this form recognise
    // it.
    EXPECT_EQ(w->id(), form->warrantyDrafts().first().id);

    auto* kitchen = category(QStringLiteral("Cuisine"));
    auto other = newItemForm(QStringLiteral("Mixeur"), std::nullopt);
    other->setCategory(kitchen);
    ASSERT_TRUE(other->save(nullptr, {}));
    const auto saved = context()->fetch<WarrantyItem>(
        { [](const WarrantyItem& i) { return i.title() == QStringLiteral("Mixeur"); }, {}, {} });
    EXPECT_EQ(saved.first()->categoryRawValue(), QStringLiteral("Cuisine"));
}

TEST_F(ItemRepository, TheLegalWarrantyIsAddedOnlyOnCreationAndOnlyWhenNoneIsDrafted)
{
    struct Case {
        const char* name;
        std::optional<qint64> legalMonths;
        bool draftLegal;
        QList<WarrantyKind> expected;
    };
    // The manufacturer comes from load and the seller is added by each case. The first two cases
    // expect the same list: save appends the legal warranty in one, and in the other finds it
    // drafted and must not add a second.
    const QList<Case> cases {
        { "legal months given", 24, false, { WarrantyKind::manufacturer, WarrantyKind::seller, WarrantyKind::legal } },
        { "a legal draft already", 24, true,
            { WarrantyKind::manufacturer, WarrantyKind::seller, WarrantyKind::legal } },
        { "no legal months", std::nullopt, false, { WarrantyKind::manufacturer, WarrantyKind::seller } },
    };
    for (const Case& c : cases) {
        // The case name doubles as the title, which is how the item is found again among those
        // left by earlier cases.
        auto form = newItemForm(QString::fromLatin1(c.name), c.legalMonths);
        form->addWarrantyDraft(WarrantyKind::seller);
        if (c.draftLegal)
            form->addWarrantyDraft(WarrantyKind::legal);
        ASSERT_TRUE(form->save(nullptr, {})) << c.name;
        const auto items = context()->fetch<WarrantyItem>(
            { [&](const WarrantyItem& i) { return i.title() == QString::fromLatin1(c.name); }, {}, {} });
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(kinds(items.first()), c.expected) << c.name;
    }

    // An update never adds one, even to an item without any.
    WarrantyItem* old = makeItem(QStringLiteral("Ancien"), paris(2024, 1, 1));
    context()->save();
    // The 24 legal months are given here on purpose: on creation they would add a legal warranty.
    // The manufacturer warranty expected below comes from the draft load makes for an item without
    // any.
    auto form = newForm(24);
    form->load(old, {}, {}, {}, {}, QString());
    ASSERT_TRUE(form->save(old, {}));
    EXPECT_EQ(kinds(old), QList<WarrantyKind> { WarrantyKind::manufacturer });
}

// Saving an editor opened before a warranty was added elsewhere must keep that warranty: loaded
// warranties are updated in place or deleted, new drafts inserted, the rest left alone.
TEST_F(ItemRepository, SavingKeepsWarrantiesTheFormNeverLoadedAndNoIdTwice)
{
    WarrantyItem* item = makeItem(QStringLiteral("Ordinateur"), paris(2024, 6, 1));
    DeviceWarranty* maker = addWarranty(item, WarrantyKind::manufacturer, paris(2024, 6, 1), paris(2026, 6, 1));
    DeviceWarranty* seller = addWarranty(item, WarrantyKind::seller, paris(2024, 6, 1), paris(2025, 6, 1));
    context()->save();
    // The ids are copied now because the save deletes the seller's warranty, after which its
    // pointer can no longer be read.
    const QUuid makerID = maker->id();
    const QUuid sellerID = seller->id();

    auto form = newForm(24);
    form->load(item, {}, {}, {}, {}, QString());
    // Meanwhile, another window adds a warranty to the same item.
    DeviceWarranty* elsewhere = addWarranty(item, WarrantyKind::supplemental, paris(2026, 6, 1), paris(2028, 6, 1));
    context()->save();
    const QUuid elsewhereID = elsewhere->id();

    QList<WarrantyDraft> drafts = form->warrantyDrafts();
    drafts[0].providerName = QStringLiteral("Lenovo");
    drafts.removeAt(1); // the user removes the seller's warranty
    form->setWarrantyDrafts(drafts);
    form->addWarrantyDraft(WarrantyKind::supplemental);
    const QUuid addedID = form->warrantyDrafts().last().id;
    ASSERT_TRUE(form->save(item, {}));

    QList<QUuid> ids;
    for (const DeviceWarranty* w : item->warranties())
        ids.append(w->id());
    // Drafted warranties come first in draft order, then the one the form never loaded, although
    // it was stored before the added one.
    EXPECT_EQ(ids, (QList<QUuid> { makerID, addedID, elsewhereID }));
    QSet<QUuid> stored;
    // Reads the whole store and not just the item's list, so a removed warranty that was merely
    // detached would be found too.
    for (const DeviceWarranty* w : context()->fetch<DeviceWarranty>()) {
        EXPECT_FALSE(stored.contains(w->id())) << "id twice";
        stored.insert(w->id());
    }
    EXPECT_FALSE(stored.contains(sellerID));
    EXPECT_EQ(item->warranties().first(), maker); // updated in place
    EXPECT_EQ(maker->providerName(), QStringLiteral("Lenovo"));

    // A second save from the same form deletes what the user removes next.
    form->removeWarrantyDraft(addedID);
    // The form must remember that it stored the added warranty itself. Only then can its missing
    // draft mean a deletion, while the warranty from the other window, which has no draft either,
    // stays.
    ASSERT_TRUE(form->save(item, {}));
    ids.clear();
    for (const DeviceWarranty* w : item->warranties())
        ids.append(w->id());
    EXPECT_EQ(ids, (QList<QUuid> { makerID, elsewhereID }));
}

TEST_F(ItemRepository, AFailedSaveRollsBackReportsOnceAndKeepsTheForm)
{
    auto form = newItemForm(QStringLiteral("Trottinette"), 24);
    auto* contract = context()->create<SharedWarrantyExtension>();
    // The contract is saved beforehand so that the rollback of the failed save does not take it
    // away with the new item.
    context()->save();
    form->setContratsEnAttente({ contract });
    const size_t initial = form->empreinteInitiale();

    // Affects one save only, which is why the second try below succeeds with the same form.
    container()->failNextSave();
    EXPECT_FALSE(form->save(nullptr, {}));
    EXPECT_EQ(failuresReported, 1);
    EXPECT_TRUE(context()->fetch<WarrantyItem>().isEmpty());
    EXPECT_TRUE(context()->fetch<DeviceWarranty>().isEmpty());
    EXPECT_EQ(form->empreinteInitiale(), initial);
    EXPECT_TRUE(form->hasUnsavedChanges());
    EXPECT_EQ(form->contratsEnAttente().size(), 1);
    EXPECT_EQ(form->title(), QStringLiteral("Trottinette"));

    // The user tries again and it works.
    ASSERT_TRUE(form->save(nullptr, {}));
    // Exactly one item: the failed attempt must leave nothing behind that the second one would
    // store along with its own.
    EXPECT_EQ(context()->fetch<WarrantyItem>().size(), 1);
}

TEST_F(ItemRepository, DatesBeyondTheYear9999AreRefusedAndTheFormKeepsItsInput)
{
    struct Case {
        const char* name;
        QDateTime purchase;
        qint64 duration;
        std::optional<qint64> legalMonths;
        std::optional<QDateTime> draftEnd; // the manufacturer draft's end, set by hand
        bool saved;
    };
    // The limit is inclusive: 31/12/9997 plus 24 months is 31/12/9999 and is saved. In the fourth
    // case the form's own month is harmless, but the legal warranty that save would add runs from
    // 01/06/9998 to 01/06/10000, so dates not yet in any draft are checked too.
    const Case cases[] = {
        { "ends on 31/12/9999", paris(9997, 12, 31), 24, std::nullopt, std::nullopt, true },
        { "ends two years past 9999", paris(9999, 12, 31), 24, std::nullopt, std::nullopt, false },
        { "bought in 10000", paris(10000, 1, 1), 1, std::nullopt, std::nullopt, false },
        { "the legal warranty would pass 9999", paris(9998, 6, 1), 1, 24, std::nullopt, false },
        { "a draft ends in 10000", paris(2025, 2, 1), 24, std::nullopt, paris(10000, 1, 1), false },
    };
    for (const Case& c : cases) {
        // Items from earlier cases are removed so that the count below is 1 or 0 for this case
        // alone.
        for (WarrantyItem* item : context()->fetch<WarrantyItem>())
            context()->remove(item);
        context()->save();
        auto form = newForm(c.legalMonths);
        form->setPurchaseDate(c.purchase);
        form->setDuration(c.duration);
        form->load(nullptr, {}, {}, {}, {}, QString());
        form->setTitle(QStringLiteral("Lave-linge"));
        if (c.draftEnd) {
            QList<WarrantyDraft> drafts = form->warrantyDrafts();
            drafts[0].endDate = *c.draftEnd;
            form->setWarrantyDrafts(drafts);
        }
        const QList<WarrantyDraft> drafts = form->warrantyDrafts();

        EXPECT_EQ(form->save(nullptr, {}), c.saved) << c.name;
        EXPECT_EQ(context()->fetch<WarrantyItem>().size(), c.saved ? 1 : 0) << c.name;
        EXPECT_EQ(form->errorMessage().has_value(), !c.saved) << c.name;
        // Without a message the fallback text passes by itself, so this line only constrains a
        // refused save, whose message has to name the year.
        EXPECT_TRUE(form->errorMessage().value_or(QStringLiteral("9999")).contains(QStringLiteral("9999"))) << c.name;
        EXPECT_EQ(failuresReported, 0) << c.name; // refused before the store is touched
        EXPECT_EQ(form->purchaseDate(), c.purchase) << c.name;
        EXPECT_EQ(form->warrantyDrafts().size(), drafts.size()) << c.name;
        EXPECT_EQ(form->warrantyDrafts()[0].endDate, drafts[0].endDate) << c.name;
        // A successful save takes the saved state as the new reference; a refused one leaves the
        // title counted as unsaved.
        EXPECT_EQ(form->hasUnsavedChanges(), !c.saved) << c.name;
    }
}

TEST_F(ItemRepository, WithoutRepositoryNothingHappens)
{
    // Built directly instead of through newForm, so no repository is attached. The title is valid,
    // which leaves the missing repository as the reason for the refusal.
    ItemFormViewModel form([this] { return now; }, 24);
    form.setTitle(QStringLiteral("Vélo"));
    EXPECT_FALSE(form.save(nullptr, {}));
    EXPECT_TRUE(context()->fetch<WarrantyItem>().isEmpty());
}

TEST_F(ItemRepository, SaveAttachesPendingContractsAppliesLifecycleRulesAndStartsTheFollowUp)
{
    auto* first = context()->create<SharedWarrantyExtension>();
    auto* second = context()->create<SharedWarrantyExtension>();
    ItemTag* kept = tag(QStringLiteral("Garage"));
    ItemTag* unknown = tag(QStringLiteral("Cave"));
    context()->save();

    auto form = newItemForm(QStringLiteral("Tondeuse"), std::nullopt);
    form->setContratsEnAttente({ first, second });
    // Both tags are selected, but save is given only the first, so the second id finds no match
    // and is dropped without failing the save.
    form->setSelectedTagIDs({ kept->id(), unknown->id() });
    form->setLifecycle(LifecycleStatus::given);
    form->setResalePrice(40.0);
    // Shared, not a stack local: the follow-up runs after the save returns, possibly after this test.
    auto followUps = std::make_shared<int>(0);
    form->setFollowUp([followUps] { ++*followUps; });

    ASSERT_TRUE(form->save(nullptr, { kept }));
    EXPECT_EQ(*followUps, 0); // never inside the save
    const WarrantyItem* item = context()->fetch<WarrantyItem>().first();
    EXPECT_EQ(first->coveredItems().size(), 1);
    EXPECT_EQ(second->coveredItems().size(), 1);
    // Emptied after the save, so that saving again from this form does not attach the same
    // contracts twice.
    EXPECT_TRUE(form->contratsEnAttente().isEmpty());
    EXPECT_EQ(item->tags(), QList<ItemTag*> { kept });
    ASSERT_TRUE(item->lifecycleDate().has_value());
    EXPECT_EQ(*item->lifecycleDate(), now); // the form's clock, not the process's
    EXPECT_EQ(item->resalePrice(), std::nullopt); // only a sold item keeps one
    EXPECT_FALSE(form->hasUnsavedChanges());

    // The follow-up waits in the event queue, so it runs only once events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(*followUps, 1);

    // An active item has no lifecycle date, so the one set next must be dropped by the save, even
    // though it was given explicitly.
    form->setLifecycle(LifecycleStatus::active);
    form->setLifecycleDate(paris(2025, 1, 1));
    ASSERT_TRUE(form->save(const_cast<WarrantyItem*>(item), { kept }));
    EXPECT_EQ(item->lifecycleDate(), std::nullopt);
}
} // namespace
