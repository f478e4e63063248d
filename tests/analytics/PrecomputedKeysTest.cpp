// The shortcuts of the long passes give exactly the answers of the rules they stand for.
#include "AnalyticsFixture.h"
#include "analytics/CalendarMemo.h"
#include "analytics/SearchTextCache.h"
#include "analytics/WarrantyEvaluator.h"
#include "base/StandardTextOrder.h"
#include "model/WarrantyExtension.h"
#include "text/TextKit.h"

#include <QLocale>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace
{

using PrecomputedKeysTest = AnalyticsFixture;

// Runs each shortcut beside the plain rule it replaces and demands equal answers: the evaluator
// against the item's own methods, the calendar memo against the calendar, the text order and the
// search cache against TextKit. Most expected values are computed by the reference during the
// test, so changing a rule on one side alone makes the test fail. The inputs are probe instants in
// several time zones, lists of awkward strings, and random data from fixed seeds, which repeat the
// same cases on each run.
TEST_F(PrecomputedKeysTest, TheEvaluatorAgreesWithTheItemsOwnRules)
{
    QRandomGenerator rng(3);
    for (const char* zoneName : kProbeZones) {
        SCOPED_TRACE(zoneName);
        const QTimeZone zone(zoneName);
        const Calendar cal(zone);
        const QList<QDateTime> instants = probeInstants(zone);
        const auto anyInstant = [&] { return instants[int(rng.bounded(qsizetype(instants.size())))]; };

        QList<WarrantyItem*> items;
        for (int i = 0; i < 60; ++i) {
            const qint64 months[] = { -3, 0, 1, 11, 12, 24 };
            WarrantyItem* item = itemWithLifespan(QStringLiteral("Article"), anyInstant().addYears(-1),
                i % 4 == 0 ? std::optional<qint64>() : std::optional<qint64>(12 + i % 3));
            item->setWarrantyDurationMonths(months[rng.bounded(6)]);
            if (rng.bounded(2))
                addWarranty(item, WarrantyKind::manufacturer, item->purchaseDate(), anyInstant());
            if (rng.bounded(3) == 0)
                addExtension(item, qint64(rng.bounded(13)), 10.0, rng.bounded(2) == 0, anyInstant());
            if (rng.bounded(4) == 0)
                addSharedContract({ item }, item->purchaseDate(), anyInstant());
            items.append(item);
        }
        for (const QDateTime& now : instants) {
            WarrantyEvaluator evaluator(now, cal);
            for (const WarrantyItem* item : items) {
                const QDateTime expiry = evaluator.effectiveExpirationDate(*item);
                ASSERT_EQ(expiry, item->effectiveExpirationDate(cal));
                ASSERT_EQ(evaluator.daysRemaining(expiry), item->daysRemaining(now, cal))
                    << qPrintable(now.toString(Qt::ISODate));
                ASSERT_EQ(evaluator.status(*item, expiry), item->status(now, cal))
                    << qPrintable(now.toString(Qt::ISODate));
                ASSERT_EQ(evaluator.expectedReplacementDate(*item), item->expectedReplacementDate(cal));
            }
        }
    }
}

TEST_F(PrecomputedKeysTest, RememberedCalendarArithmeticAgreesWithTheCalendar)
{
    for (const char* zoneName : kProbeZones) {
        SCOPED_TRACE(zoneName);
        const Calendar cal { QTimeZone(zoneName) };
        const QList<QDateTime> instants = probeInstants(QTimeZone(zoneName));
        for (int round = 0; round < 2; ++round) { // the second round answers from the tables
            CalendarMemo memo(cal);
            for (const QDateTime& from : instants) {
                ASSERT_EQ(memo.date(from), cal.date(from));
                ASSERT_EQ(memo.startOfDay(from), cal.startOfDay(from));
                for (int months : { -13, -1, 0, 1, 2, 11, 24 })
                    ASSERT_EQ(memo.addingMonths(months, from), cal.addingMonths(months, from));
                for (const QDateTime& to : instants)
                    ASSERT_EQ(memo.monthsBetween(from, to), cal.monthsBetween(from, to))
                        << qPrintable(from.toString(Qt::ISODate) + " → " + to.toString(Qt::ISODate));
            }
            EXPECT_EQ(memo.addingMonths(qint64(1) << 40, instants.first()), std::nullopt);
            EXPECT_EQ(memo.addingMonths(1, QDateTime()), std::nullopt);
            EXPECT_EQ(memo.monthsBetween(QDateTime(), instants.first()), 0);
        }
    }
}

// The list mixes case, accents, composed and decomposed letters, ligatures, full-width letters,
// empty text and runs of digits. Each text meets every other in both orders, and itself, so
// equality and both signs are covered.
TEST(StandardTextOrderTest, AgreesWithTheLocalisedStandardComparison)
{
    const QStringList texts {
        "Lave-linge 2",
        "Lave-linge 10",
        "lave-linge 2",
        "LAVE-LINGE 2",
        "Lave linge 2",
        "Lave-linge 02",
        "Écran",
        "ecran",
        "Ecran",
        "écran",
        QString::fromUtf8("e\u0301cran"),
        "Œuf",
        "oeuf",
        "ﬁltre",
        "filtre",
        "Ｆｉｌｔｒｅ",
        "",
        " ",
        "Zoé",
        "zoe",
        "Zoë",
        "10",
        "9",
        "a10b2",
        "a10b10",
        "ß",
        "ss",
        "Straße",
        "strasse",
    };
    // One order object serves all the pairs.
    const StandardTextOrder order;
    for (const QString& a : texts) {
        for (const QString& b : texts) {
            SCOPED_TRACE((a + " / " + b).toStdString());
            EXPECT_EQ(order.compare(a, b), TextKit::localizedStandardCompare(a, b));
            // Same question with keys worked out beforehand, as a sort would do. Each key must
            // come from the text it is passed with.
            EXPECT_EQ(order.compare(a, order.key(a), b, order.key(b)), TextKit::localizedStandardCompare(a, b));
        }
    }
}

TEST(StandardTextOrderTest, NumbersCompareByValueUnderTheCLocale)
{
    // A default-built QLocale is a copy of the current default, kept here so that it can be put
    // back.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // Built after the switch, so that the object is created under the C locale as well as used
    // under it.
    const StandardTextOrder order;
    // Character by character "10" would come first, since 1 sorts before 2. By value 2 is smaller,
    // so the answer is -1.
    const int twoAndTen = order.compare(QStringLiteral("2"), QStringLiteral("10"));
    const int titles = order.compare(QStringLiteral("Lave-linge 10"), QStringLiteral("Lave-linge 2"));
    const int reference = TextKit::localizedStandardCompare(QStringLiteral("2"), QStringLiteral("10"));
    // Restored before the checks, as the default locale is shared by the whole process and would
    // affect later tests.
    QLocale::setDefault(saved);
    EXPECT_EQ(twoAndTen, -1);
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(reference, -1);
}

TEST(SearchTextCacheTest, ContainmentAgreesWithTheLocalisedContainment)
{
    // The hard cases are texts whose folded form differs in length (ß and ss, œ and oe, the fi
    // ligature), a lone half of a surrogate pair, and a no-break space.
    const QStringList texts {
        "Rayon électroménager",
        "ÉLECTROMÉNAGER",
        "Lave-linge 10",
        "Straße",
        "ﬁltre à café",
        "cœur",
        "Ｆｉｌｔｒｅ",
        QString::fromUtf8("e\u0301lectro"),
        "",
        "日本語のテキスト",
        QString(QChar(0xD83D)) + "x",
        QString::fromUtf8("😀 émoji"),
        "a\u00A0b",
    };
    // The two single surrogates are the halves of the emoji listed after them, which tests a
    // search for half a character. The lone combining accent does the same for decomposed letters.
    const QStringList needles {
        "electro",
        "ELECTRO",
        "é",
        "e",
        "ss",
        "strasse",
        "fi",
        "filtre",
        "coeur",
        "œ",
        "テキスト",
        "x",
        QString(QChar(0xD83D)),
        QString(QChar(0xDE00)),
        "😀",
        "a b",
        "a\u00A0b",
        "\u0301",
        "10",
        "0 1",
        " ",
    };
    // A record is known by its address, here that of a string in `texts`. The list is const and
    // outlives the loop, so the addresses stay valid and can be cast back below.
    std::vector<const void*> records;
    for (const QString& text : texts)
        records.push_back(&text);
    SearchTextCache& cache = SearchTextCache::forCurrentThread();
    // The second round answers from the folds kept by the first; the third from a list in
    // another order, where every fold must follow its record.
    for (int round = 0; round < 3; ++round) {
        if (round == 2)
            std::reverse(records.begin(), records.end());
        SearchTextCache::KindTexts& kind = cache.prepare(0, records);
        // The texts are given again after each call to prepare, by position in `records`, and
        // before the first search of the round.
        for (size_t r = 0; r < records.size(); ++r)
            kind.setText(qsizetype(r), 0, *static_cast<const QString*>(records[r]));
        for (const QString& needle : needles) {
            std::vector<char> found;
            kind.search(SearchTextCache::Needle(needle), found);
            // The search gives one flag per record, in the order of `records`. The size is checked
            // first because the loop below indexes by record.
            ASSERT_EQ(found.size(), records.size());
            for (size_t r = 0; r < records.size(); ++r) {
                const QString& text = *static_cast<const QString*>(records[r]);
                SCOPED_TRACE((text + " ∋ " + needle).toStdString());
                EXPECT_EQ(found[r] != 0, TextKit::localizedStandardContains(text, needle));
            }
        }
    }
}

// Long texts go through the sixteen-at-a-time screening; the tails and every alignment must
// still be searched.
TEST(SearchTextCacheTest, TheByteSearchFindsEveryOccurrenceAndNothingElse)
{
    QRandomGenerator rng(17);
    // So few letters make near misses and repeated starts frequent. The literal also holds a
    // closing zero, which bounded(5) leaves out by drawing 0 to 4.
    const char16_t letters[] = u"abéB "; // 'B' and 'é' change when folded
    const auto letter = [&] { return QChar(letters[rng.bounded(5)]); };
    for (int round = 0; round < 3000; ++round) {
        QString haystack;
        // The upper bound is excluded: lengths run from 0 to 89, so the empty text is drawn too.
        const int length = int(rng.bounded(0, 90));
        for (int i = 0; i < length; ++i)
            haystack += letter();
        QString needle;
        // About half the needles are cut out of the text, so that real matches are common. An
        // empty text has nothing to cut and takes the other branch.
        if (rng.bounded(2) == 0 && length > 0) {
            const int from = int(rng.bounded(length));
            // The length is 1 to 20 and stays inside the text. With 50 letters and a start at 45,
            // bounded(5) gives 0 to 4, so 1 to 5 letters are taken.
            needle = haystack.mid(from, 1 + int(rng.bounded(qMin(20, length - from))));
        } else {
            // A free draw of 1 to 6 letters, which may or may not occur in the text.
            for (int i = 0, n = 1 + int(rng.bounded(6)); i < n; ++i)
                needle += letter();
        }
        SCOPED_TRACE((haystack + " ∋ " + needle).toStdString());
        // Both sides are folded before the byte search, which compares bytes only and would
        // otherwise miss a match between b and B.
        EXPECT_EQ(SearchTextCache::containsBytes(
                      SearchTextCache::foldedBytes(haystack), SearchTextCache::foldedBytes(needle)),
            TextKit::localizedStandardContains(haystack, needle));
    }
}

} // namespace
