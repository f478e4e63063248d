// The warranty query intents: summary, search, warranties to watch and replacements.
#include "IntentFixture.h"

#include "model/EquipmentCategory.h"
#include "shortcuts/WarrantyQueryIntents.h"
#include "store/AppError.h"

using WarrantyQueryIntentsTest = IntentFixture;

TEST_F(WarrantyQueryIntentsTest, TheSummaryCountsEveryDeviceWithItsValidAndWatchedWarranties)
{
    makeSavedItem(QStringLiteral("Four"), 1, 24);
    // The sold bicycle stays in the summary: it is one of the 3 devices and its warranty is one of
    // the 2 valid ones. The summary doesn't filter by lifecycle.
    WarrantyItem* sold = makeSavedItem(QStringLiteral("Vélo"), 2, 24);
    sold->setLifecycle(LifecycleStatus::sold);
    makeSavedItem(QStringLiteral("Radio"), 30, 24);
    context()->save();

    // The counts are in the order of the sentence below: devices, valid warranties, warranties to
    // watch. Radio, with 30 against a duration of 24, is the one to watch. The sentence then makes
    // each noun agree with its own number.
    EXPECT_EQ(WarrantySummaryIntent().counts(container()), (WarrantySummaryIntent::Counts { 3, 2, 1 }));
    EXPECT_EQ(WarrantySummaryIntent().perform(container()).text,
        QStringLiteral("Vous suivez 3 appareils. 2 garanties valides et 1 garantie à surveiller."));
}

TEST_F(WarrantyQueryIntentsTest, WithoutAContainerTheDatabaseIsUnavailable)
{
    // A null container has to end in an AppError with a readable text, since the intents take a
    // pointer and may be run before a database is open.
    EXPECT_THROW(WarrantySummaryIntent().perform(nullptr), AppError);
    EXPECT_THROW(FindWarrantyIntent().perform(nullptr), AppError);
    try {
        ExpiringWarrantiesIntent().perform(nullptr);
    } catch (const AppError& error) {
        EXPECT_EQ(error.errorDescription(), QStringLiteral("La base de données Vestaloom n’est pas disponible."));
    }
}

TEST_F(WarrantyQueryIntentsTest, ASearchListsTheFirstFiveMatchesInTheStoresOrder)
{
    // Seven lamps in mixed case with one other device in between. The sixth and seventh have to be
    // cut off by the limit, and the refrigerator must be skipped without using up one of the five
    // places.
    for (const char* title : { "Lampe 1", "lampe 2", "Frigo", "Lampe 3", "LAMPE 4", "Lampe 5", "Lampe 6", "Lampe 7" })
        makeItem(QString::fromUtf8(title), now);
    context()->save();

    const FetchedItems fetched = fetchAllItems(container());
    QStringList found;
    for (const WarrantyItem* item : FindWarrantyIntent::matches(fetched.items, QStringLiteral("lampe")))
        found.append(item->title());

    EXPECT_EQ(found, QStringList({ "Lampe 1", "lampe 2", "Lampe 3", "LAMPE 4", "Lampe 5" }));
    FindWarrantyIntent intent;
    intent.searchTerm = QStringLiteral("Frigo");
    // Just the start is compared, because the rest of the line holds the status and date, which
    // are checked with a fixed `now` in the test of line() below.
    EXPECT_TRUE(intent.perform(container()).text.startsWith(QStringLiteral("Résultats : Frigo, ")));
}

// Title, brand or serial number, case ignored as the locale folds it; accents count.
TEST_F(WarrantyQueryIntentsTest, ASearchFoldsCaseAsTheLocaleDoes)
{
    struct Case {
        const char* locale;
        const char* title;
        const char* term;
        bool found;
    };
    // Case folding depends on the locale and may change the length. "Straße" in upper case is
    // "STRASSE", which a comparison letter by letter would miss. In Turkish the capital of "i" is
    // "İ" and "I" belongs to "ı", so "irmak" doesn't find "IRMAK" while "ırmak" does. "linge "
    // fails because of its trailing space, and accents are kept apart throughout.
    const QList<Case> cases {
        { "fr_FR", "LAVE-LINGE", "lave-l", true },
        { "fr_FR", "lave-linge", "LAVE-L", true },
        { "fr_FR", "Lave-linge", "linge ", false },
        { "fr_FR", "Sèche-linge", "SÈCHE", true },
        { "fr_FR", "Seche-linge", "sèche", false },
        { "fr_FR", "Sèche-linge", "seche", false },
        { "fr_FR", "Straße", "STRASSE", true },
        { "fr_FR", "STRASSE", "straße", true },
        { "fr_FR", "IRMAK", "irmak", true },
        { "tr_TR", "IRMAK", "irmak", false },
        { "tr_TR", "IRMAK", "ırmak", true },
        { "tr_TR", "İZMİR", "izmir", true },
    };
    // A default-constructed QLocale is a copy of the current default. It is put back after the
    // loop, because the default applies to the whole process and the last case would otherwise
    // leave later tests in Turkish.
    const QLocale before;
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        WarrantyItem* item = makeItem(QString::fromUtf8(c.title), now);
        const bool byTitle = !FindWarrantyIntent::matches({ item }, QString::fromUtf8(c.term)).isEmpty();
        // The title gives way to a neutral word that contains none of the terms, so the second
        // search can succeed through the serial number alone. The same text is thus tried in both
        // fields.
        item->setTitle(QStringLiteral("Appareil"));
        item->setSerialNumber(QString::fromUtf8(c.title));
        const bool bySerial = !FindWarrantyIntent::matches({ item }, QString::fromUtf8(c.term)).isEmpty();
        EXPECT_EQ(byTitle, c.found) << c.locale << " " << c.title << " / " << c.term;
        EXPECT_EQ(bySerial, c.found) << c.locale << " " << c.title << " / " << c.term << " (serial)";
    }
    QLocale::setDefault(before);
}

TEST_F(WarrantyQueryIntentsTest, TheSearchTermIsTakenUntrimmedAndNamedWhenNothingMatches)
{
    makeSavedItem(QStringLiteral("Dyson"));
    FindWarrantyIntent intent;
    // The space at the end is kept, so the term isn't part of "Dyson". The answer repeats it as
    // typed, which explains the gap before the full stop in the expected text.
    intent.searchTerm = QStringLiteral("dyson ");

    EXPECT_EQ(intent.perform(container()).text, QStringLiteral("Aucun appareil ne correspond à dyson ."));
}

TEST_F(WarrantyQueryIntentsTest, ASearchLineGivesTitleStatusAndExpiry)
{
    WarrantyItem* item = makeItem(QStringLiteral("Four"), paris(2024, 6, 1), 12);
    item->setSerialNumber(QStringLiteral("AB-12"));

    // Twelve months from 1 June 2024 end on 1 June 2025, which lies before `now`, hence the
    // expired status. Passing `now` and the calendar in keeps the result independent of the day
    // the test runs.
    EXPECT_EQ(FindWarrantyIntent::line(*item, now, calendar), QStringLiteral("Four, Expirée, 1 juin 2025"));
    EXPECT_EQ(FindWarrantyIntent::matches({ item }, QStringLiteral("ab-1")).size(), 1);
}

TEST_F(WarrantyQueryIntentsTest, WatchedWarrantiesComeMostOverdueFirstAndKeepTheStoresOrderOnTies)
{
    // Days remaining at `now`: -10, 3, -10, and one valid item left out.
    const QList<std::pair<QString, qint64>> items { { QStringLiteral("Premier"), -10 },
        { QStringLiteral("Bientôt"), 3 }, { QStringLiteral("Second"), -10 }, { QStringLiteral("Tranquille"), 400 } };
    QList<WarrantyItem*> all;
    for (const auto& [title, days] : items) {
        // With a duration of 0 months the warranty ends on the purchase date, so placing the
        // purchase `days` from `now` sets the days remaining directly.
        WarrantyItem* item = makeItem(title, calendar.addingDays(int(days), now).value(), 0);
        all.append(item);
    }

    QStringList titles;
    for (const WarrantyItem* item : ExpiringWarrantiesIntent::items(all, now, calendar))
        titles.append(item->title());
    // Both items at -10 come before the one at 3, and "Premier" stays ahead of "Second" because it
    // came first in the input. The sort has to be stable for that. The item with 400 days left
    // isn't listed.
    EXPECT_EQ(titles, QStringList({ "Premier", "Second", "Bientôt" }));
}

TEST_F(WarrantyQueryIntentsTest, TheWatchListAndTheReplacementsAnswerWhenThereIsNothing)
{
    makeSavedItem(QStringLiteral("Four"));
    // One healthy device is stored, so these sentences answer an empty selection, not an empty
    // store.
    EXPECT_EQ(ExpiringWarrantiesIntent().perform(container()).text,
        QStringLiteral("Aucune garantie ne demande votre attention actuellement."));
    EXPECT_EQ(UpcomingReplacementsIntent().perform(store).text,
        QStringLiteral("Aucun appareil n’arrive au bout de sa durée de vie cette année."));
}

TEST_F(WarrantyQueryIntentsTest, EveryReplacementWithinTwelveMonthsIsListed)
{
    auto* category = context()->create<EquipmentCategory>(QUuid::createUuid(), QStringLiteral("Petit électroménager"),
        QStringLiteral("bolt"), QStringLiteral("#FFAA00"), now, 24);
    for (int i = 1; i <= 7; ++i) {
        WarrantyItem* item = makeSavedItem(QStringLiteral("Bouilloire %1").arg(i), 20);
        item->setCategoryEntity(category);
    }
    // The category links were set after makeSavedItem() returned, so they need a save of their own
    // before the intent reads the store.
    context()->save();

    const QString text = UpcomingReplacementsIntent().perform(store).text;

    EXPECT_TRUE(text.startsWith(QStringLiteral("À remplacer : Bouilloire 1, "))) << text.toStdString();
    // All seven are named: unlike the search, this list has no limit of five.
    EXPECT_EQ(text.count(QStringLiteral("Bouilloire")), 7);
    // Each device after the first begins a new sentence, so seven devices give six ". "
    // separators.
    EXPECT_EQ(text.count(QStringLiteral(". Bouilloire")), 6);
}
