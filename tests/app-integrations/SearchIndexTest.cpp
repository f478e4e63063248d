// The desktop search index: entries built from the items, full passes replacing them, queries, and hits opening items.
#include "analytics/ItemFacts.h"
#include "integrations/DesktopSearchIndex.h"
#include "integrations/DesktopSearchProvider.h"
#include "integrations/SpotlightIndexer.h"
#include "model/Brand.h"
#include "model/EquipmentCategory.h"
#include "model/ItemTag.h"
#include "model/WarrantyStatus.h"
#include "models/StoreReading.h"
#include "support/StoreFixture.h"
#include "text/TextKit.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{

// These tests follow an item into the desktop search index and back out of it. Passes starting
// from live items, from kept facts or from the store turn items into entries and write them to a
// JSON file, and queries or the provider then answer from what is loaded from that file. The
// passes return futures, so a test waits for one before it loads the file. Several tests compare
// two routes to the same result, so a change to how entries are built has to reach both. The index
// files lie in a temporary folder, under the shared `path` or a sibling name.
class SearchIndexTest : public StoreFixture
{
protected:
    QTemporaryDir dir;
    // Initialised from `dir`, so it has to stay declared after it: members are built in
    // declaration order.
    QString path = dir.filePath(QStringLiteral("search-index.json"));

    // The identifier is random, so two calls with the same name make two distinct tags. A test
    // that wants one tag shared by several items has to keep the pointer.
    ItemTag* tag(const QString& name, const QDateTime& createdAt)
    {
        return context()->create<ItemTag>(QUuid::createUuid(), name, QStringLiteral("#FF0000"), createdAt);
    }
    ItemTag* tag(const QString& name) { return tag(name, now); }
};

TEST_F(SearchIndexTest, EntryCarriesTheItemsFieldsAndLink)
{
    WarrantyItem* bare = makeItem(QStringLiteral("Lave-linge"), QDateTime::currentDateTime(), 24);
    bare->setBrand(QStringLiteral("Bosch"));
    bare->setCategory(ItemCategory::appliance);
    const DesktopSearchEntry e = SpotlightIndexer::searchableItem(*bare);
    const QString id = TextKit::uuidText(bare->id());
    EXPECT_EQ(e.identifier, id);
    EXPECT_EQ(e.domainIdentifier, SpotlightIndexer::domainIdentifier());
    EXPECT_EQ(e.contentType, QStringLiteral("public.item"));
    EXPECT_EQ(e.title, QStringLiteral("Lave-linge"));
    EXPECT_EQ(e.displayName, QStringLiteral("Lave-linge"));
    // The expected text takes the category and status names from the item itself, so the check
    // fixes the order and the separators, not the wording of one language.
    EXPECT_EQ(e.contentDescription,
        QStringLiteral("Bosch \u00B7 ") + bare->categoryName() + QStringLiteral(" \u00B7 ")
            + localizedName(bare->status()));
    // Brand, category and serial number hold fixed places at the front of the keywords. An item
    // without a serial number keeps an empty string in the third place, so what follows does not
    // shift. The parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(e.keywords, (QStringList { QStringLiteral("Bosch"), bare->categoryName(), QString() }));
    EXPECT_EQ(e.contentURL, QStringLiteral("vestaloom://item/") + id);

    WarrantyItem* tagged = makeItem(QStringLiteral("Four"), now, 24);
    tagged->setSerialNumber(QStringLiteral("SN-42"));
    tagged->appendTag(tag(QStringLiteral("Cuisine")));
    tagged->appendTag(tag(QStringLiteral("Garage")));
    // Skipping two keywords passes over brand and category. What remains is the serial number,
    // then the tags in the order they were appended.
    EXPECT_EQ(SpotlightIndexer::searchableItem(*tagged).keywords.mid(2),
        (QStringList { QStringLiteral("SN-42"), QStringLiteral("Cuisine"), QStringLiteral("Garage") }));
}

TEST_F(SearchIndexTest, FullPassReplacesTheEntriesSoDeletedItemsNoLongerAnswer)
{
    WarrantyItem* kept = makeItem(QStringLiteral("Télévision"), now, 24);
    WarrantyItem* deleted = makeItem(QStringLiteral("Téléphone"), now, 24);
    // The pass writes the file asynchronously; loading it without the wait could read no file or
    // an older one.
    SpotlightIndexer::index({ kept, deleted }, path).waitForFinished();
    // The unaccented "tele" finds both "Télévision" and "Téléphone", which shows that both items
    // were indexed before one of them is left out.
    EXPECT_EQ(DesktopSearchIndex::load(path).query({ QStringLiteral("tele") }).size(), 2);

    SpotlightIndexer::index({ kept }, path).waitForFinished();
    const DesktopSearchIndex index = DesktopSearchIndex::load(path);
    EXPECT_EQ(index.query({ QStringLiteral("tele") }), QStringList { TextKit::uuidText(kept->id()) });
    EXPECT_EQ(index.entry(TextKit::uuidText(deleted->id())), nullptr);

    // An empty list is a full pass like the others: it clears the entries instead of leaving the
    // earlier ones in place.
    SpotlightIndexer::index({}, path).waitForFinished();
    EXPECT_TRUE(DesktopSearchIndex::load(path).entries().isEmpty());
}

TEST_F(SearchIndexTest, APassFromTheKeptFactsWritesWhatAPassFromTheItemsWrites)
{
    // Counted from the real date so that the 24-month warranties fall into three statuses: started
    // one month ago, one has 23 months left; started 23 months ago, one has a month left; started
    // five years ago, one ended three years ago.
    const QDateTime today = QDateTime::currentDateTime();
    WarrantyItem* linked = makeItem(QStringLiteral("Lave-linge"), today.addMonths(-1), 24); // valid
    // This item gets its brand and category from linked records, while the one called "Four" has a
    // free-text brand and a built-in category. The routes must resolve both forms to the same
    // texts.
    linked->setBrandEntity(context()->create<Brand>(QUuid::createUuid(), QStringLiteral("Bosch"), std::nullopt, now));
    linked->setCategoryEntity(context()->create<EquipmentCategory>(QUuid::createUuid(), QStringLiteral("Linge"),
        QStringLiteral("washer"), QStringLiteral("#336699"), now, std::nullopt));
    linked->setSerialNumber(QStringLiteral("SN-1"));
    ItemTag* kitchen = tag(QStringLiteral("Cuisine"), now);
    linked->setTags({ kitchen, tag(QStringLiteral("Été"), now) });
    WarrantyItem* freeText = makeItem(QStringLiteral("Four"), today.addMonths(-23), 24); // expiring
    freeText->setBrand(QStringLiteral("Miele"));
    freeText->setTags({ kitchen }); // a tag shared by two items
    freeText->setCategory(ItemCategory::appliance);
    makeItem(QStringLiteral("Radio"), today.addYears(-5), 24); // expired, nothing else
    // The store pass further down reads through a context of its own, so the items have to be
    // saved before it can find them.
    context()->save();
    ItemFactsIndex facts(context(), calendar);
    facts.rebuild();

    const QString fromFacts = dir.filePath(QStringLiteral("from-facts.json"));
    SpotlightIndexer::index(context()->fetch<WarrantyItem>(), path).waitForFinished();
    SpotlightIndexer::indexFacts(facts, fromFacts).waitForFinished();
    const QList<DesktopSearchEntry> expected = DesktopSearchIndex::load(path).entries();
    // Fixing the number of entries, then the keywords of the first, keeps the comparisons below
    // from passing on lists that are equal only because they are empty or lack the linked names.
    ASSERT_EQ(expected.size(), 3);
    EXPECT_EQ(expected[0].keywords,
        (QStringList { QStringLiteral("Bosch"), QStringLiteral("Linge"), QStringLiteral("SN-1"),
            QStringLiteral("Cuisine"), QStringLiteral("Été") }));
    EXPECT_EQ(DesktopSearchIndex::load(fromFacts).entries(), expected);

    // Read apart from the window, in a context of its own: the same file; and a pass over items
    // that did not change leaves the file untouched.
    const QString fromStore = dir.filePath(QStringLiteral("from-store.json"));
    SpotlightIndexer::indexStore(*context()->container(), fromStore).waitForFinished();
    EXPECT_EQ(DesktopSearchIndex::load(fromStore).entries(), expected);
    const QDateTime written = QFileInfo(fromStore).lastModified();
    // Taking away the write permission leaves a second mark on the file. A modification time may
    // be too coarse to show a rewrite made moments later, so the test also checks that this
    // permission is still missing after the second pass.
    QFile::setPermissions(fromStore, QFileDevice::ReadOwner);
    SpotlightIndexer::indexStore(*context()->container(), fromStore).waitForFinished();
    EXPECT_EQ(QFileInfo(fromStore).lastModified(), written);
    EXPECT_EQ(QFileInfo(fromStore).permissions() & QFileDevice::WriteOwner, 0) << "not replaced";
}

// The pass reads the store a slice of its items at a time: over more items than a slice holds,
// with tags shared across slices, it writes what a pass over the items read whole writes.
TEST_F(SearchIndexTest, APassFromTheStoreOverSeveralSlicesWritesWhatAPassFromTheItemsWrites)
{
    ItemTag* shared = tag(QStringLiteral("Garage"));
    // Three items more than one slice holds, so the pass has to go on to a second slice.
    const int count = StoreReading::recordsPerSlice + 3;
    for (int i = 0; i < count; ++i) {
        WarrantyItem* item = makeItem(QStringLiteral("Objet %1").arg(i), now.addDays(-i), 24);
        // Item 0 and the last item both get the shared tag, which puts it in more than one slice.
        // Each tagged item also gets a tag of its own, so tags attached to the wrong item would
        // show in the comparison.
        if (i % 1000 == 0 || i == count - 1)
            item->setTags({ shared, tag(QStringLiteral("Étiquette %1").arg(i)) });
    }
    context()->save();
    SpotlightIndexer::index(context()->fetch<WarrantyItem>(), path).waitForFinished();
    const QString fromStore = dir.filePath(QStringLiteral("from-store.json"));
    SpotlightIndexer::indexStore(*context()->container(), fromStore).waitForFinished();
    const QList<DesktopSearchEntry> expected = DesktopSearchIndex::load(path).entries();
    ASSERT_EQ(expected.size(), count);
    // The first three keywords are brand, category and serial number, so the tags start at index
    // 3.
    EXPECT_EQ(
        expected.last().keywords.mid(3), (QStringList { "Garage", QStringLiteral("Étiquette %1").arg(count - 1) }));
    EXPECT_EQ(DesktopSearchIndex::load(fromStore).entries(), expected);
}

// A file is left alone only when it holds the very same text; one of the same size that differs
// anywhere, or a longer one, is replaced.
TEST_F(SearchIndexTest, AFileIsReplacedUnlessItHoldsTheSameText)
{
    const QByteArray encoded = DesktopSearchIndex::encode(
        { { QStringLiteral("A"), QStringLiteral("app.items"), QStringLiteral("public.item"), QStringLiteral("Four"),
            QStringLiteral("Four"), QString(), {}, QStringLiteral("vestaloom://item/A") } });
    QByteArray lastDiffers = encoded;
    // Overwriting one byte keeps the length equal, so comparing sizes alone cannot tell this text
    // from the encoded one.
    lastDiffers.back() = ' ';
    QByteArray firstDiffers = encoded;
    firstDiffers.front() = ' ';
    const struct {
        const char* label;
        QByteArray before;
        bool replaced;
    } cases[] = {
        { "the same text", encoded, false },
        { "the same size, its last byte differs", lastDiffers, true },
        { "the same size, its first byte differs", firstDiffers, true },
        { "longer", encoded + ' ', true },
        { "shorter", encoded.chopped(1), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears what the previous case left, so each case starts from exactly the bytes it
        // writes.
        QFile::remove(path);
        {
            // The file closes at the end of this block, which flushes its bytes before the
            // modification time is noted and the replacement starts.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.before);
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QDateTime written = QFileInfo(path).lastModified();
        // The call reports success whether it replaces the file or finds the same text and leaves
        // it alone.
        ASSERT_TRUE(DesktopSearchIndex::replaceAll(path, encoded));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), encoded);
        // The time is compared only where the file must stay. A replaced file could carry the same
        // time on a coarse clock, so for those cases the content read above is the proof.
        if (!c.replaced)
            EXPECT_EQ(QFileInfo(path).lastModified(), written);
    }
}

TEST_F(SearchIndexTest, FileKeepsEveryTextAsItWas)
{
    // Quotes, a backslash, line breaks, a control character, an emoji and empty keywords all need
    // care in JSON. The second entry has nothing but its identifier, so empty fields must come
    // back empty too.
    const QList<DesktopSearchEntry> entries {
        { QStringLiteral("A"), QStringLiteral("app.vestaloom.items"), QStringLiteral("public.item"),
            QStringLiteral("Écran « 27\" » \\ n°1"), QStringLiteral("ligne\nsuivante\t/"), QString(),
            { QStringLiteral("\u0001"), QString(), QStringLiteral("🔧") }, QStringLiteral("vestaloom://item/A") },
        { QStringLiteral("B"), {}, {}, {}, {}, {}, {}, {} },
    };
    EXPECT_EQ(DesktopSearchIndex::decode(DesktopSearchIndex::encode(entries)), entries);
    // No entries is still a valid file: it decodes to an empty list, unlike the malformed text at
    // the end of this test, which gives no value at all.
    EXPECT_EQ(DesktopSearchIndex::decode(DesktopSearchIndex::encode({})), QList<DesktopSearchEntry> {});
    // Made one at a time, each entry gone once the next is asked for: the same text.
    DesktopSearchEntry made;
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the test would no longer show that the encoder is done with one entry before it asks for the
    // next.
    EXPECT_EQ(DesktopSearchIndex::encode(entries.size(),
                  [&](qsizetype i) -> const DesktopSearchEntry& {
                      made = entries[i];
                      return made;
                  }),
        DesktopSearchIndex::encode(entries));
    // Well-formed JSON is not enough: here the items are an object instead of an array, and
    // decoding is refused.
    EXPECT_FALSE(DesktopSearchIndex::decode("{\"items\": {}}"));
}

TEST_F(SearchIndexTest, QueryMatchesEveryTermWhateverCaseAndAccents)
{
    const DesktopSearchIndex index({
        { QStringLiteral("A"), {}, {}, QStringLiteral("Réfrigérateur"), QStringLiteral("Réfrigérateur"),
            QStringLiteral("Liebherr · Électroménager · Valide"),
            { QStringLiteral("Liebherr"), QStringLiteral("SN-9") }, QStringLiteral("vestaloom://item/A") },
        { QStringLiteral("B"), {}, {}, QStringLiteral("Perceuse"), QStringLiteral("Perceuse"),
            QStringLiteral("Bosch · Outillage · Expirée"), { QStringLiteral("Bosch"), QStringLiteral("Garage") }, {} },
    });
    struct Case {
        QStringList terms;
        QStringList hits;
    };
    // Every term has to match, though not in the same field: "ÉLECTRO" is found only in the
    // description of A. "bosch" with "cuisine" finds nothing, as B has only the first. A blank
    // term or an empty list matches no entry rather than all of them.
    for (const Case& c : {
             Case { { QStringLiteral("refrigerateur") }, { QStringLiteral("A") } },
             Case { { QStringLiteral("ÉLECTRO") }, { QStringLiteral("A") } },
             Case { { QStringLiteral("bosch"), QStringLiteral("garage") }, { QStringLiteral("B") } },
             Case { { QStringLiteral("bosch"), QStringLiteral("cuisine") }, {} },
             Case { { QStringLiteral("e") }, { QStringLiteral("A"), QStringLiteral("B") } },
             Case { { QStringLiteral("  ") }, {} },
             Case { {}, {} },
         })
        EXPECT_EQ(index.query(c.terms), c.hits) << c.terms.join(QLatin1Char(' ')).toStdString();
    // The second argument limits the search to the identifiers given. Alone, "e" matches A and B;
    // here A is left out, and Z, which is not in the index, is passed over.
    EXPECT_EQ(index.query({ QStringLiteral("e") }, { QStringLiteral("B"), QStringLiteral("Z") }),
        QStringList { QStringLiteral("B") });
}

TEST_F(SearchIndexTest, QueryFoldsAsTheApplicationsSearchDoes)
{
    struct Case {
        QString text;
        QString term;
    };
    // The table holds no expected answers. Each pair tests one folding question, such as ß against
    // SS, a ligature, a full-width letter or a combining accent, and the application's own text
    // search decides whether it should match.
    const Case cases[] = {
        { QStringLiteral("Straße"), QStringLiteral("STRASSE") },
        { QStringLiteral("Œuvre"), QStringLiteral("œuv") },
        { QStringLiteral("Ｅcran"), QStringLiteral("ecran") },
        { QStringLiteral("ﬁltre"), QStringLiteral("FILTRE") },
        { QStringLiteral("Cafe\u0301 ǅ"), QStringLiteral("CAFÉ dž") },
        { QStringLiteral("Ἀθῆναι"), QStringLiteral("αθηναι") },
        { QStringLiteral("n°1"), QStringLiteral("no1") },
    };
    for (const Case& c : cases) {
        const DesktopSearchIndex index({ { QStringLiteral("A"), {}, {}, c.text, {}, {}, {}, {} } });
        const bool found = !index.query({ c.term }).isEmpty();
        EXPECT_EQ(found, TextKit::localizedStandardContains(c.text, c.term))
            << c.text.toStdString() << " / " << c.term.toStdString();
    }
}

TEST_F(SearchIndexTest, AQueryBeyondItsBoundsMatchesNothing)
{
    const QString word = QString(300, QLatin1Char('a'));
    const DesktopSearchIndex index({ { QStringLiteral("A"), {}, {}, word, {}, {}, {}, {} } });
    // The title is 300 letters long, so it contains both the 256-letter term and the 257-letter
    // one. The second fails for its length alone.
    EXPECT_EQ(index.query({ word.left(256) }), QStringList { QStringLiteral("A") });
    EXPECT_TRUE(index.query({ word.left(257) }).isEmpty()) << "no one types such a word";
    // The same one-letter term repeated matches each time, so only the number of terms separates
    // 32, still answered, from 33, refused.
    EXPECT_EQ(index.query(QStringList(32, QStringLiteral("a"))), QStringList { QStringLiteral("A") });
    EXPECT_TRUE(index.query(QStringList(33, QStringLiteral("a"))).isEmpty());
    // Megabytes of combining marks cost no more than any other refused term.
    EXPECT_TRUE(index.query({ QString(4 * 1024 * 1024, QChar(0x0301)) }, { QStringLiteral("A") }).isEmpty());
}

TEST_F(SearchIndexTest, ProviderAnswersTheDesktopAndOpensAHitThroughItsLink)
{
    WarrantyItem* item = makeItem(QStringLiteral("Aspirateur"), now, 24);
    item->setBrand(QStringLiteral("Dyson"));
    QList<QUrl> opened;
    // The callback takes the place of opening a link, so the test can record which links a hit
    // leads to.
    DesktopSearchProvider provider(path, [&opened](const QUrl& url) { opened.append(url); });
    EXPECT_TRUE(provider.GetInitialResultSet({ QStringLiteral("dyson") }).isEmpty()) << "no index yet";

    SpotlightIndexer::index({ item }, path).waitForFinished();
    const QString id = TextKit::uuidText(item->id());
    const QStringList hits = provider.GetInitialResultSet({ QStringLiteral("dyson") });
    ASSERT_EQ(hits, QStringList { id }) << "the index is read again once it changed";
    // Narrowing runs over the earlier hits with the full set of terms: "dyson" comes from the
    // brand and "aspi" from the title.
    EXPECT_EQ(provider.GetSubsearchResultSet(hits, { QStringLiteral("dyson"), QStringLiteral("aspi") }), hits);
    // An identifier missing from the index gets no entry in the answer, so two requests give one
    // result.
    const QList<QVariantMap> metas = provider.GetResultMetas({ id, QStringLiteral("inconnu") });
    ASSERT_EQ(metas.size(), 1);
    EXPECT_EQ(metas[0].value(QStringLiteral("name")).toString(), QStringLiteral("Aspirateur"));
    EXPECT_TRUE(metas[0].value(QStringLiteral("description")).toString().startsWith(QStringLiteral("Dyson \u00B7 ")));

    // An unknown identifier opens nothing. The check below would otherwise find a second link in
    // the list.
    provider.ActivateResult(QStringLiteral("inconnu"), {}, 0);
    provider.ActivateResult(id, { QStringLiteral("dyson") }, 0);
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("vestaloom://item/") + id) });
}

} // namespace
