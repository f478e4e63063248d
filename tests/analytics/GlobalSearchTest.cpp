// Global search: trimming, containment without case and diacritics, groups, order, limit, subtitles.
#include "AnalyticsFixture.h"
#include "analytics/GlobalSearchService.h"
#include "analytics/SearchTextCache.h"
#include "model/SharedWarrantyExtension.h"
#include "text/TextKit.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Runs one text search over seven lists of records and checks which are found, in what order and
// how they are shown. Each shortcut creates a record in the store and appends it to the list of
// its kind, and `search` passes the lists as they stand at that moment, so tests can edit, reorder
// or clear them between calls. Later tests rely on what is kept from one search to the next:
// folded texts and name order must never give an answer that the current records no longer
// support. To test work done ahead, they clear the thread's cache, start the folding and wait for
// it, in that order.
class GlobalSearchTest : public AnalyticsFixture
{
protected:
    // The lists hold pointers to records made by the context. Taking one out of a list hides it
    // from the search but leaves the record in the store, so it can be put back later.
    QList<WarrantyItem*> items;
    QList<Manufacturer*> manufacturers;
    QList<Brand*> brands;
    QList<Vendor*> vendors;
    QList<Buyer*> buyers;
    QList<ItemTag*> tags;
    QList<SharedWarrantyExtension*> contracts;

    // The limit applies to each kind separately and not to the results as a whole.
    GlobalSearchResults search(const QString& query, int limit = GlobalSearchService::defaultLimitPerKind)
    {
        return GlobalSearchService::search(
            query, items, manufacturers, brands, vendors, buyers, tags, contracts, limit);
    }

    // Appends in call order, which is also the order that equal names must keep among the hits.
    WarrantyItem* item(const QString& title)
    {
        items.append(makeItem(title, paris(2024, 1, 1)));
        return items.last();
    }
    Manufacturer* manufacturer(const QString& name)
    {
        manufacturers.append(makeManufacturer(name));
        return manufacturers.last();
    }
    Brand* brand(const QString& name)
    {
        brands.append(context()->create<Brand>());
        brands.last()->setName(name);
        return brands.last();
    }
    Vendor* vendor(const QString& name)
    {
        vendors.append(makeVendor(name));
        return vendors.last();
    }
    Buyer* buyer(const QString& first, const QString& last)
    {
        buyers.append(context()->create<Buyer>());
        buyers.last()->setFirstName(first);
        buyers.last()->setLastName(last);
        return buyers.last();
    }
    ItemTag* tag(const QString& name)
    {
        tags.append(context()->create<ItemTag>());
        tags.last()->setName(name);
        return tags.last();
    }
    // The contract covers no items and its dates are fixed, since the search cases depend on its
    // two names alone.
    SharedWarrantyExtension* contract(const QString& name, const QString& provider)
    {
        contracts.append(addSharedContract({}, paris(2024, 1, 1), paris(2026, 1, 1)));
        contracts.last()->setContractName(name);
        contracts.last()->setProviderName(provider);
        return contracts.last();
    }
};

// Gives the titles as shown, which may differ from the stored name: a tag gets a leading # and a
// buyer both names joined.
QStringList hitTitles(const GlobalSearchGroup& group)
{
    QStringList out;
    for (const GlobalSearchHit& hit : group.hits)
        out.append(hit.title);
    return out;
}

// A kind without a match gives no group, so this list tells which kinds were found as well as
// their order.
QStringList groupIds(const GlobalSearchResults& results)
{
    QStringList out;
    for (const GlobalSearchGroup& group : results.groups)
        out.append(group.id());
    return out;
}

TEST_F(GlobalSearchTest, TheQueryIsTrimmedAndABlankQueryFindsNothing)
{
    item("Lave-vaisselle");
    // The last character is a no-break space, which has to be trimmed like the tabs and line
    // breaks. The blank query must find nothing, although an empty text is contained in every
    // title.
    const GlobalSearchResults blank = search(QStringLiteral(" \t\n  \u00A0"));
    EXPECT_EQ(blank.query, QString());
    EXPECT_TRUE(blank.isEmpty());
    EXPECT_EQ(blank.totalCount(), 0);

    const GlobalSearchResults padded = search(QStringLiteral("  \tlave\n "));
    EXPECT_EQ(padded.query, QStringLiteral("lave"));
    EXPECT_EQ(padded.totalCount(), 1);
}

TEST_F(GlobalSearchTest, ContainmentIgnoresCaseAndDiacriticsButKeepsTheWholeQuery)
{
    WarrantyItem* fridge = item("Réfrigérateur");
    fridge->setNotes(QStringLiteral("Rayon électroménager, livré en mai"));
    item("Lave linge Bosch");
    item("Lave-linge Miele");
    item("Linge à laver");

    struct Case {
        const char* query;
        QStringList titles;
    };
    // Case and accents are folded on both sides, in the query as well as in the texts. Punctuation
    // is not: "lave linge" misses "Lave-linge Miele" because a hyphen is not a space, and "linge
    // lave" finds nothing because words are not matched separately.
    const Case cases[] = {
        { "ELECTRO", { "Réfrigérateur" } },
        { "refrigerateur", { "Réfrigérateur" } },
        { "ÉLECTROMÉNAGER", { "Réfrigérateur" } },
        { "lave linge", { "Lave linge Bosch" } }, // one piece, space included, in that order
        { "linge lave", {} },
        { "a", { "Lave linge Bosch", "Lave-linge Miele", "Linge à laver", "Réfrigérateur" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const GlobalSearchResults results = search(QString::fromUtf8(c.query), 10);
        // Without a match there is no group at all, and calling `first()` on an empty list is not
        // allowed, hence the test before it.
        EXPECT_EQ(results.isEmpty() ? QStringList {} : hitTitles(results.groups.first()), c.titles);
    }
}

TEST_F(GlobalSearchTest, AnItemIsFoundOnceThroughItsOwnTextsOnly)
{
    // The word is in both the title and the notes, yet the item must give one hit and count once
    // in `totalCount`.
    WarrantyItem* twice = item("Perceuse Makita");
    twice->setNotes(QStringLiteral("Perceuse achetée en promotion"));
    WarrantyItem* linked = item("Aspirateur");
    Brand* dyson = brand("Dyson");
    linked->setBrandEntity(dyson); // the item's own brand text stays empty
    WarrantyItem* byReceipt = item("Téléviseur");
    byReceipt->setReceiptOCRText(QStringLiteral("FACTURE — Perceuse offerte"));

    const GlobalSearchResults perceuse = search(QStringLiteral("perceuse"));
    ASSERT_EQ(perceuse.groups.size(), 1);
    EXPECT_EQ(hitTitles(perceuse.groups[0]), (QStringList { "Perceuse Makita", "Téléviseur" }));
    EXPECT_EQ(perceuse.groups[0].totalCount, 2);

    // The item is linked to this brand, but a linked record's name is not among the item's own
    // texts. The brand group alone is expected.
    const GlobalSearchResults results = search(QStringLiteral("dyson"));
    EXPECT_EQ(groupIds(results), QStringList { "brand" });
    ASSERT_EQ(results.groups.first().hits.size(), 1);
    EXPECT_EQ(results.groups.first().hits.first().objectID, dyson->id());
}

TEST_F(GlobalSearchTest, HitsAreSortedByNameWithNumbersByValueAndEqualNamesInTheOrderGiven)
{
    WarrantyItem* ten = item("Lave-linge 10");
    WarrantyItem* two = item("Lave-linge 2");
    WarrantyItem* firstTwin = item("Congélateur");
    WarrantyItem* secondTwin = item("Congélateur");
    // All four titles contain an "e", so the whole list is ordered. Identifiers are compared
    // instead of titles because the twins could not be told apart by name; 2 comes before 10 by
    // value, where a plain text order would put 10 first.
    const GlobalSearchResults results = search(QStringLiteral("e"), 10);
    ASSERT_EQ(results.groups.size(), 1);
    QList<QUuid> order;
    for (const GlobalSearchHit& hit : results.groups[0].hits)
        order.append(hit.objectID);
    EXPECT_EQ(order, (QList<QUuid> { firstTwin->id(), secondTwin->id(), two->id(), ten->id() }));
}

// Whatever the names differ by, the hits come in the localised standard order with equal names in
// the order given, whether all of them are shown or only the first few.
TEST_F(GlobalSearchTest, HitsFollowTheLocalisedStandardOrderWhateverTheNamesDifferBy)
{
    const struct {
        const char* label;
        QStringList names; // in the order given
        QStringList sorted; // empty: left to the localised comparison alone
    } cases[] = {
        { "accents", { "Évier", "Écran", "Etagère", "Ecran", "Éclairage" },
            { "Éclairage", "Ecran", "Écran", "Etagère", "Évier" } },
        { "accents inside", { "Cafétière", "Cafetière", "Cafetiere", "Café", "Cafe" }, {} },
        { "case", { "lave-linge b", "Lave-linge A", "LAVE-LINGE C", "lave-linge", "Lave-Linge", "LAVE-LINGE" }, {} },
        { "digits", { "Four 100", "Four 20", "Four 3", "Four 3a", "Four 25 b", "Four 007", "Four 7" }, {} },
        { "equal names", { "Radiateur", "Aspirateur", "Radiateur", "aspirateur", "Radiateur", "Aspirateur" }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Limits the search to this case's names. The records of the previous cases remain in the
        // store but are no longer passed to the search.
        items.clear();
        for (const QString& name : c.names)
            item(name)->setNotes(QStringLiteral("maison"));
        QList<WarrantyItem*> expected = items;
        // Builds the expected order from the same comparison as the names' localised order. A
        // stable sort is needed, as an ordinary one could swap records with equal names.
        std::stable_sort(expected.begin(), expected.end(), [](const WarrantyItem* a, const WarrantyItem* b) {
            return TextKit::localizedStandardCompare(a->title(), b->title()) < 0;
        });
        // Where an order is spelled out, it is checked against the comparison first, so that case
        // doesn't rest on the comparison alone.
        if (!c.sorted.isEmpty()) {
            QStringList titles;
            for (const WarrantyItem* e : expected)
                titles.append(e->title());
            ASSERT_EQ(titles, c.sorted);
        }
        // A limit of 2 is below the length of every list, and 10 is above the longest, which has
        // seven names. This covers both picking the first few and ordering them all.
        for (const int limit : { 2, 10 }) {
            SCOPED_TRACE(limit);
            const GlobalSearchResults results = search(QStringLiteral("maison"), limit);
            ASSERT_EQ(results.groups.size(), 1);
            QList<QUuid> order;
            for (const GlobalSearchHit& hit : results.groups[0].hits)
                order.append(hit.objectID);
            QList<QUuid> wanted;
            // Stops at the shorter of the two: with a limit of 10 and five names, five identifiers
            // are wanted. The type is given to `std::min` because the limit is an `int` and the
            // size is not.
            for (qsizetype i = 0; i < std::min<qsizetype>(limit, expected.size()); ++i)
                wanted.append(expected[i]->id());
            EXPECT_EQ(order, wanted);
        }
    }
}

// The names' order is kept between searches: a renamed record takes its new place, records given
// in another order keep equal names in that order, and a name edited after it was ordered ahead
// is ordered as it now stands.
TEST_F(GlobalSearchTest, TheOrderFollowsRenamesAndTheListGiven)
{
    WarrantyItem* vacuum = item("Aspirateur");
    WarrantyItem* kettle = item("Bouilloire");
    WarrantyItem* firstTwin = item("Cafetière");
    WarrantyItem* secondTwin = item("Cafetière");
    for (WarrantyItem* i : items)
        i->setNotes(QStringLiteral("maison"));
    // Turns the hits back into records by identifier, so the two items with the same title can be
    // told apart in the comparison.
    const auto orderFound = [this] {
        QList<WarrantyItem*> order;
        const GlobalSearchResults results = search(QStringLiteral("maison"), 10);
        // `value(0)` gives an empty group when nothing was found, so a failed search yields an
        // empty order instead of an access out of range.
        for (const GlobalSearchHit& hit : results.groups.value(0).hits)
            for (WarrantyItem* i : items)
                if (i->id() == hit.objectID)
                    order.append(i);
        return order;
    };

    // The steps build on each other: each edit applies to the names and list order left by the one
    // before, and the order kept by the earlier searches is still there. Run alone or in another
    // order, a step would have a different expected result.
    const struct {
        const char* label;
        std::function<void()> before;
        QList<WarrantyItem*> order;
    } steps[] = {
        { "as given", {}, { vacuum, kettle, firstTwin, secondTwin } },
        { "renamed", [&] { vacuum->setTitle(QStringLiteral("Ventilateur")); },
            { kettle, firstTwin, secondTwin, vacuum } },
        { "renamed in place to a name of the same length",
            [&] {
                // Changes "Bouilloire" to "Zouilloire", moving it from first to last place. The
                // length stays the same, so noticing edits by length alone would leave it where it
                // was.
                QString title = kettle->title();
                title[0] = QLatin1Char('Z');
                kettle->setTitle(title);
            },
            { firstTwin, secondTwin, vacuum, kettle } },
        { "listed the other way round", [&] { std::reverse(items.begin(), items.end()); },
            { secondTwin, firstTwin, vacuum, kettle } },
        { "renamed after being ordered ahead",
            [&] {
                // Clearing drops what earlier searches kept, so the order comes from the work done
                // ahead. The wait makes sure that this work used the old names; both twins are
                // renamed after it, and the search must follow the new ones.
                SearchTextCache::forCurrentThread().clear();
                GlobalSearchService::foldAhead(items);
                SearchTextCache::waitForFoldsAhead();
                firstTwin->setTitle(QStringLiteral("Cafetière à piston"));
                secondTwin->setTitle(QStringLiteral("Ballon d’eau chaude"));
            },
            { secondTwin, firstTwin, vacuum, kettle } },
        { "ordered ahead",
            [&] {
                // Here the rename comes before the folding, so the order made ahead is still right
                // when the search runs.
                kettle->setTitle(QStringLiteral("Autocuiseur"));
                SearchTextCache::forCurrentThread().clear();
                GlobalSearchService::foldAhead(items);
                SearchTextCache::waitForFoldsAhead();
            },
            { kettle, secondTwin, firstTwin, vacuum } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // A step without an edit has an empty function, and calling one throws
        // `std::bad_function_call`.
        if (step.before)
            step.before();
        EXPECT_EQ(orderFound(), step.order);
    }
}

TEST_F(GlobalSearchTest, EachKindIsCutToTheLimitAndCountedInFull)
{
    // Seven names are given out of order, so cutting before sorting would show the wrong five.
    for (const char* name :
        { "Fabricant G", "Fabricant B", "Fabricant F", "Fabricant A", "Fabricant E", "Fabricant D", "Fabricant C" })
        manufacturer(QString::fromUtf8(name));
    tag("fabrication maison");

    const GlobalSearchResults results = search(QStringLiteral("fabric"));
    EXPECT_EQ(groupIds(results), (QStringList { "manufacturer", "tag" }));
    const GlobalSearchGroup& makers = results.groups[0];
    EXPECT_EQ(
        hitTitles(makers), (QStringList { "Fabricant A", "Fabricant B", "Fabricant C", "Fabricant D", "Fabricant E" }));
    // The count is taken before the cut: five makers are shown but seven are counted, and the
    // single tag brings the overall total to 8.
    EXPECT_EQ(makers.totalCount, 7);
    EXPECT_TRUE(makers.isTruncated());
    EXPECT_FALSE(results.groups[1].isTruncated());
    EXPECT_EQ(results.totalCount(), 8);

    // A limit of zero or less still reports what matches. Both groups remain with full counts and
    // no hits, so the result is not empty, and the tag group with its one match counts as
    // truncated.
    for (int limit : { 0, -3 }) {
        SCOPED_TRACE(limit);
        const GlobalSearchResults cut = search(QStringLiteral("fabric"), limit);
        ASSERT_EQ(cut.groups.size(), 2);
        EXPECT_FALSE(cut.isEmpty());
        EXPECT_TRUE(cut.groups[0].hits.isEmpty());
        EXPECT_EQ(cut.groups[0].totalCount, 7);
        EXPECT_TRUE(cut.groups[1].isTruncated());
        EXPECT_EQ(cut.totalCount(), 8);
    }
}

TEST_F(GlobalSearchTest, GroupsComeInKindOrderWhateverTheirSizes)
{
    // The records are created in the reverse of the expected group order, and the items outnumber
    // the other kinds, so neither creation order nor a sort by ascending size would give the
    // expected list.
    contract("Contrat Zen", "Assureur Zen");
    tag("zen");
    buyer("Zénon", "Martin");
    vendor("Zen Store");
    brand("Zenith");
    manufacturer("Zenitsu");
    item("Lampe zen");
    item("Fontaine zen");
    EXPECT_EQ(groupIds(search(QStringLiteral("zen"))),
        (QStringList { "item", "manufacturer", "brand", "vendor", "buyer", "tag", "contract" }));
    // Kinds that no longer match drop out, and the two that remain keep their places relative to
    // each other.
    EXPECT_EQ(groupIds(search(QStringLiteral("zenit"))), (QStringList { "manufacturer", "brand" }));
}

TEST_F(GlobalSearchTest, SubtitlesFollowEachKindsRule)
{
    struct Case {
        const char* why;
        std::optional<QString> brandText;
        std::optional<QString> serial;
        std::optional<QString> subtitle;
    };
    // The separator appears just when both parts have text. An empty part is skipped like an
    // absent one, and with neither there is no subtitle at all rather than an empty one.
    const Case itemCases[] = {
        { "brand and serial", QStringLiteral("Bosch"), QStringLiteral("SN-1"), QStringLiteral("Bosch \u00B7 SN-1") },
        { "empty serial", QStringLiteral("Bosch"), QString(), QStringLiteral("Bosch") },
        { "empty brand", QString(), QStringLiteral("SN-2"), QStringLiteral("SN-2") },
        { "neither", QString(), std::nullopt, std::nullopt },
    };
    for (const Case& c : itemCases) {
        SCOPED_TRACE(c.why);
        // Leaves a single item in the list, so the hit at index 0 belongs to this case.
        items.clear();
        WarrantyItem* subject = item("Objet unique");
        // Dereferenced without a test, so every case must give a brand text, if need be an empty
        // one.
        subject->setBrand(*c.brandText);
        subject->setSerialNumber(c.serial);
        const GlobalSearchResults results = search(QStringLiteral("objet unique"));
        ASSERT_EQ(results.groups.size(), 1);
        EXPECT_EQ(results.groups[0].hits[0].subtitle, c.subtitle);
    }
    items.clear();

    // A contact name that is set but empty still takes precedence: the subtitle is an empty text
    // and the address is not used. The next vendor has no contact name at all, and there the
    // address steps in.
    Vendor* emptyContact = vendor("Boutique 1");
    emptyContact->setContactName(QString());
    emptyContact->setAddress(QStringLiteral("1 rue de la Paix"));
    Vendor* addressOnly = vendor("Boutique 2");
    addressOnly->setAddress(QStringLiteral("2 rue de la Paix"));
    vendor("Boutique 3");
    const GlobalSearchResults shops = search(QStringLiteral("boutique"));
    ASSERT_EQ(shops.groups.size(), 1);
    ASSERT_EQ(shops.groups[0].hits.size(), 3);
    EXPECT_EQ(shops.groups[0].hits[0].subtitle, QString());
    EXPECT_EQ(shops.groups[0].hits[1].subtitle, QStringLiteral("2 rue de la Paix"));
    // Neither contact nor address is set, so the subtitle is absent. This is distinct from the
    // empty text expected for the first vendor.
    EXPECT_EQ(shops.groups[0].hits[2].subtitle, std::nullopt);

    ItemTag* garden = tag("Jardin");
    const GlobalSearchResults tagged = search(QStringLiteral("jardin"));
    ASSERT_EQ(tagged.groups.size(), 1);
    // Compares the whole hit. The # is part of the shown title, although the query matched the
    // bare name, and a tag has no subtitle.
    EXPECT_EQ(tagged.groups[0].hits[0],
        (GlobalSearchHit { GlobalSearchKind::tag, garden->id(), QStringLiteral("#Jardin"), std::nullopt }));

    // A contract shows its provider even when that is empty, so the subtitle is present and empty.
    contract("Assurance casse", QString());
    const GlobalSearchResults insured = search(QStringLiteral("casse"));
    ASSERT_EQ(insured.groups.size(), 1);
    EXPECT_EQ(insured.groups[0].hits[0].subtitle, QString());

    // The query is also the start of the brand's name, so one search gives both groups. The maker
    // shows its support phone and the brand its website.
    Manufacturer* maker = manufacturer("Miele");
    maker->setSupportPhone(QStringLiteral("01 23 45 67 89"));
    Brand* site = brand("Mielenis");
    site->setWebsiteURL(QStringLiteral("https://mielenis.example"));
    const GlobalSearchResults miele = search(QStringLiteral("miele"));
    ASSERT_EQ(miele.groups.size(), 2);
    EXPECT_EQ(miele.groups[0].hits[0].subtitle, QStringLiteral("01 23 45 67 89"));
    EXPECT_EQ(miele.groups[1].hits[0].subtitle, QStringLiteral("https://mielenis.example"));
}

TEST_F(GlobalSearchTest, BuyersAreFoundByTheirNamesAndShownByDisplayName)
{
    // "zo" is the start of one buyer's first name and of the other's last name. The hits are
    // sorted by the joined name, so "Bernard Zola" comes first although that record was added
    // second.
    Buyer* zoe = buyer("Zoé", "Arnaud");
    zoe->setAddress(QStringLiteral("3 place du Marché"));
    buyer("Bernard", "Zola");
    const GlobalSearchResults results = search(QStringLiteral("zo"));
    ASSERT_EQ(results.groups.size(), 1);
    EXPECT_EQ(hitTitles(results.groups[0]), (QStringList { "Bernard Zola", "Zoé Arnaud" }));
    EXPECT_EQ(results.groups[0].hits[1].subtitle, QStringLiteral("3 place du Marché"));
    // The address is searched as well, with the same folding: "marche" finds "Marché".
    EXPECT_EQ(search(QStringLiteral("marche")).totalCount(), 1);
    // The display name joins the names with a space; it is not itself searched.
    EXPECT_TRUE(search(QStringLiteral("zoé arnaud")).isEmpty());
}

TEST_F(GlobalSearchTest, HitIdentifiersNameTheKindAndTheUpperCaseUuid)
{
    Vendor* shop = vendor("Darty");
    const GlobalSearchResults results = search(QStringLiteral("darty"));
    ASSERT_EQ(results.groups.size(), 1);
    const GlobalSearchHit& hit = results.groups[0].hits[0];
    // `QUuid::toString` gives lower-case letters, so the expected text is raised to upper case to
    // match. The group's own identifier is the kind alone.
    EXPECT_EQ(hit.id(), "vendor-" + shop->id().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(results.groups[0].id(), QStringLiteral("vendor"));
}

// Texts are folded once and kept between searches: an edited record must be searched as it
// now stands.
TEST_F(GlobalSearchTest, ARepeatedSearchSeesEditedTexts)
{
    WarrantyItem* subject = item("Réfrigérateur");
    subject->setReceiptOCRText(QStringLiteral("Garantie constructeur"));
    // Folded, the title reads "refrigerateur", which contains "frige" but not "frigo". This search
    // also leaves the old texts folded, so the edits below have something outdated to replace.
    EXPECT_EQ(search(QStringLiteral("frigo")).totalCount(), 0);
    EXPECT_EQ(search(QStringLiteral("constructeur")).totalCount(), 1);

    subject->setTitle(QStringLiteral("Frigo américain"));
    subject->setReceiptOCRText(QStringLiteral("Ticket de caisse"));
    EXPECT_EQ(search(QStringLiteral("FRIGO")).totalCount(), 1);
    EXPECT_EQ(search(QStringLiteral("constructeur")).totalCount(), 0);
    QString edited = subject->title();
    // "Frigo" and "Congé" both have five letters, so the title keeps its length while its text
    // changes. The last query spans the new word and the untouched rest of the title.
    edited.replace(0, 5, QStringLiteral("Congé"));
    subject->setTitle(edited);
    EXPECT_EQ(search(QStringLiteral("frigo")).totalCount(), 0);
    EXPECT_EQ(search(QStringLiteral("conge americain")).totalCount(), 1);
}

// Texts folded ahead on a worker give the answers of folding at the search; a text edited after
// it was folded ahead is folded again.
TEST_F(GlobalSearchTest, TextsFoldedAheadAnswerAsFoldedAtTheSearch)
{
    item("Réfrigérateur")->setReceiptOCRText(QStringLiteral("Garantie ÉLECTROMÉNAGER"));
    WarrantyItem* edited = item("Lave-linge");
    edited->setNotes(QStringLiteral("Tambour ÉMAILLÉ"));
    item("Four")->setSerialNumber(QStringLiteral("SN-42"));
    // Removes folds left on this thread, so the texts searched below were folded by the worker or
    // again after the edit.
    SearchTextCache::forCurrentThread().clear();
    GlobalSearchService::foldAhead(items);
    SearchTextCache::waitForFoldsAhead();
    // Changes the title once its fold is finished. The item's notes are not touched and must still
    // be found, as the query "emaille" checks, while "lave" must no longer find the old title.
    edited->setTitle(QStringLiteral("Sèche-linge"));

    const struct {
        const char* query;
        QStringList titles;
    } cases[] = {
        { "electromenager", { "Réfrigérateur" } },
        { "emaille", { "Sèche-linge" } },
        { "seche", { "Sèche-linge" } },
        { "lave", {} },
        { "sn-4", { "Four" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const GlobalSearchResults results = search(QString::fromUtf8(c.query));
        EXPECT_EQ(results.groups.isEmpty() ? QStringList() : hitTitles(results.groups.first()), c.titles);
    }
}

// A keystroke searches again only the texts that an earlier query it contains was found in;
// whatever changes between keystrokes, the answers are those of searching every text.
TEST_F(GlobalSearchTest, SuccessiveQueriesAnswerAsIfEveryTextWereSearched)
{
    item("Réfrigérateur")->setReceiptOCRText(QStringLiteral("Garantie électroménager deux ans"));
    WarrantyItem* washer = item("Lave-linge");
    washer->setNotes(QStringLiteral("Tambour émaillé"));
    item("Lave-vaisselle")->setReceiptOCRText(QStringLiteral("Livraison offerte"));
    // Folds to "sn-lave-9", so this item answers "la", "lav" and "lave" but drops out at "lave-l".
    // It shows that a longer query can narrow the earlier matches.
    item("Four")->setSerialNumber(QStringLiteral("SN-LAVÉ-9"));
    WarrantyItem* kettle = item("Bouilloire");
    kettle->setNotes(QStringLiteral("Rangée"));
    // Filled in by one of the steps below. It is declared before the table because the functions
    // there capture it by reference, and the steps that use it must come after the one that
    // creates the item.
    WarrantyItem* dryer = nullptr;

    // The steps form one typing session and depend on their order. Each query meets whatever the
    // earlier ones left behind, and each edit happens between two searches. The titles are the
    // full answer at that point, in name order.
    const struct {
        const char* query;
        std::function<void()> before;
        QStringList titles;
    } steps[] = {
        { "la", {}, { "Four", "Lave-linge", "Lave-vaisselle" } },
        { "lav", {}, { "Four", "Lave-linge", "Lave-vaisselle" } },
        { "lave-l", {}, { "Lave-linge" } },
        // Missed by the query it extends, then edited to match.
        { "lave-li", [&] { kettle->setNotes(QStringLiteral("Rangée près du lave-linge")); },
            { "Bouilloire", "Lave-linge" } },
        { "lave-lin",
            [&] {
                // The item is created between two keystrokes, so the shorter query before it never
                // saw this record. It must be searched in full and not taken for one that was
                // already missed.
                dryer = item("Sèche-linge");
                dryer->setReceiptOCRText(QStringLiteral("Reprise du LAVE-LINGE usagé"));
            },
            { "Bouilloire", "Lave-linge", "Sèche-linge" } },
        // Found by the query it extends, then edited not to match.
        { "lave-ling", [&] { kettle->setNotes(QStringLiteral("Rangée")); }, { "Lave-linge", "Sèche-linge" } },
        { "lave", {}, { "Four", "Lave-linge", "Lave-vaisselle", "Sèche-linge" } },
        { "lave", [&] { items.removeOne(washer); }, { "Four", "Lave-vaisselle", "Sèche-linge" } },
        { "lave-l", [&] { items.append(washer); }, { "Lave-linge", "Sèche-linge" } },
        { "emaille", {}, { "Lave-linge" } },
        // Found by a query it is within, then edited not to match.
        { "mail", [&] { washer->setNotes(QStringLiteral("Tambour inox")); }, {} },
        { "garantie electro", {}, { "Réfrigérateur" } },
        { "garantie electrom", [&] { washer->setNotes(QStringLiteral("Garantie ÉLECTROMÉNAGER")); },
            { "Lave-linge", "Réfrigérateur" } },
        // Edits that keep the text's length, to a miss and back to a match of the same query.
        { "garantie electromenager", [&] { washer->setNotes(QStringLiteral("Garantie électroménagez")); },
            { "Réfrigérateur" } },
        { "garantie electromenager", [&] { washer->setNotes(QStringLiteral("Garantie électroménager")); },
            { "Lave-linge", "Réfrigérateur" } },
        { "z", {}, {} },
        { "zlave", {}, {} },
        { "lave", {}, { "Four", "Lave-linge", "Lave-vaisselle", "Sèche-linge" } },
        // Found by the query it is within, then edited not to match.
        { "lav", [&] { items.removeOne(washer); }, { "Four", "Lave-vaisselle", "Sèche-linge" } },
        // Long texts replaced again and again leave most kept folds unused, until they are laid
        // out anew.
        { "la",
            [&] {
                // Seven letters repeated 20000 times make 140000 characters. The two steps after
                // the next search replace them with other long texts, and the later queries
                // "tambour" and "hublot" check that nothing of the replaced ones is still found.
                kettle->setReceiptOCRText(QStringLiteral("tambour").repeated(20000));
                dryer->setNotes(QStringLiteral("Laine"));
            },
            { "Four", "Lave-vaisselle", "Sèche-linge" } },
        { "lai", [&] { kettle->setReceiptOCRText(QStringLiteral("hublot").repeated(20000)); }, { "Sèche-linge" } },
        { "laine", [&] { kettle->setReceiptOCRText(QStringLiteral("essorage").repeated(20000)); }, { "Sèche-linge" } },
        { "sorage", {}, { "Bouilloire" } },
        { "tambour", {}, {} },
        { "hublot", {}, {} },
        // Texts put back by a rollback, not through the records' setters.
        { "hublot",
            [&] {
                // Saving makes the long text the state to return to. After the rollback "hublot"
                // finds nothing again and "sorage", a part of the repeated word, finds the item
                // once more.
                context()->save();
                kettle->setReceiptOCRText(QStringLiteral("Hublot"));
            },
            { "Bouilloire" } },
        { "hublot", [&] { context()->rollback(); }, {} },
        { "sorage", {}, { "Bouilloire" } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.query);
        if (step.before)
            step.before();
        const GlobalSearchResults results = search(QString::fromUtf8(step.query), 10);
        EXPECT_EQ(results.groups.isEmpty() ? QStringList() : hitTitles(results.groups.first()), step.titles);
    }
}

// The texts are searched side by side: a query never matches across the end of one text and the
// start of the next, of the same record or the next one, even between the halves of a character.
TEST_F(GlobalSearchTest, AMatchNeverSpansTwoTexts)
{
    // The title and serial number of this item would read "lavelinge" if they were joined, and
    // "elin" would lie across the join. Neither query may match.
    WarrantyItem* first = item("Lave");
    first->setSerialNumber(QStringLiteral("linge"));
    // The notes end with the first half of a surrogate pair and the receipt text begins with the
    // second. Put next to each other they would form 😀, so the queries with that character must
    // find the third item alone, where it stands whole.
    first->setNotes(QStringLiteral("ticket ") + QChar(0xD83D));
    first->setReceiptOCRText(QString(QChar(0xDE00)) + QStringLiteral(" caisse"));
    // Its title follows the first item's receipt text and its own receipt text comes before the
    // third item's title, which is what "caisselinge" and "fourticket" try to match across.
    item("Linge")->setReceiptOCRText(QStringLiteral("Four"));
    item("Ticket 😀 caisse");
    const struct {
        const char* query;
        QStringList titles;
    } cases[] = {
        { "lave", { "Lave" } },
        { "lavelinge", {} },
        { "lave linge", {} },
        { "elin", {} },
        { "caisselinge", {} },
        { "caisse", { "Lave", "Ticket 😀 caisse" } },
        { "😀", { "Ticket 😀 caisse" } },
        { "ticket 😀 caisse", { "Ticket 😀 caisse" } },
        { "fourticket", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const GlobalSearchResults results = search(QString::fromUtf8(c.query));
        EXPECT_EQ(results.groups.isEmpty() ? QStringList() : hitTitles(results.groups.first()), c.titles);
    }
}

// What a text was not found in is remembered against recent queries only: one that has left them
// tells nothing about the queries made since.
TEST_F(GlobalSearchTest, ATextMissedLongAgoIsSearchedAgain)
{
    // "Lave" contains "la", so the repeated query is answered by the title. The last query,
    // "ticket la", is in the receipt text alone and can't be answered without reading it again.
    WarrantyItem* subject = item("Lave");
    subject->setReceiptOCRText(QStringLiteral("Ticket la"));
    EXPECT_EQ(search(QStringLiteral("ticket!")).totalCount(), 0);
    // Found by the title each time: the receipt is not looked at again.
    for (int i = 0; i < 70; ++i)
        ASSERT_EQ(search(QStringLiteral("la")).totalCount(), 1);
    EXPECT_EQ(search(QStringLiteral("ticket la")).totalCount(), 1);
}

// Needs no store, so it is a plain test without the fixture. The names are checked in both
// directions: from kind to raw value and back.
TEST(GlobalSearchKinds, RawValuesSymbolsAndTitles)
{
    EXPECT_EQ(allCases<GlobalSearchKind>().size(), 7);
    EXPECT_EQ(rawValue(GlobalSearchKind::manufacturer), QStringLiteral("manufacturer"));
    EXPECT_EQ(symbol(GlobalSearchKind::brand), QStringLiteral("building.2.crop.circle"));
    EXPECT_EQ(localizedTitle(GlobalSearchKind::manufacturer), QStringLiteral("Fabricants & SAV"));
    EXPECT_EQ(localizedTitle(GlobalSearchKind::item), QStringLiteral("Équipements"));
    EXPECT_EQ(fromRawValue<GlobalSearchKind>(QStringLiteral("contract")), GlobalSearchKind::contract);
    // Reading a raw value is exact: a capital letter is enough to give no kind, unlike the search
    // itself, which ignores case. "category" is refused because categories are not among the seven
    // kinds.
    EXPECT_EQ(fromRawValue<GlobalSearchKind>(QStringLiteral("Contract")), std::nullopt);
    EXPECT_EQ(fromRawValue<GlobalSearchKind>(QStringLiteral("category")), std::nullopt);
}

} // namespace
