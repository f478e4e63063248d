// What the editor's sections derive from the form: the warranty footer and note, the currencies.
#include "editor/ItemEditorTexts.h"
#include "format/Formatting.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace
{
// Checks the texts and the currency list that ItemEditorTexts computes from plain warranty drafts
// and a currency code, without a form or a widget. The two helpers build the drafts, and each test
// passes its inputs directly to one function and compares the whole result. Expected dates go
// through Formatting, so these tests fix the wording, order and choice of dates, not the date
// format itself. No state is shared between the tests.
QDateTime day(int year, int month, int dayOfMonth)
{
    // Noon keeps the calendar day the same when the instant is read in UTC or a nearby zone.
    return QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0), QTimeZone("Europe/Paris"));
}

// The id is fresh for each draft and the start date is the same for all, so within a test only the
// kind and the end date can explain a difference in the result.
WarrantyDraft draft(WarrantyKind kind, const QDateTime& end)
{
    WarrantyDraft d;
    d.id = QUuid::createUuid();
    d.kind = kind;
    d.startDate = day(2025, 1, 15);
    d.endDate = end;
    return d;
}

TEST(ItemEditorTexts, TheFooterListsDraftsByEndDateKeepingTheOrderOfEqualEnds)
{
    // With no draft the footer falls back to a general sentence instead of an empty string.
    EXPECT_EQ(ItemEditorTexts::coverageSummary({}),
        QString::fromUtf8("La garantie du constructeur, celle du vendeur et les extensions payantes se cumulent sur un "
                          "même appareil."));

    const QDateTime late = day(2027, 3, 1);
    const QDateTime early = day(2026, 1, 15);
    // The latest end is passed first, so the sort has to move it last. Seller and supplemental
    // both end on 2026-01-15 and must stay in the order given, which an unstable sort would not
    // guarantee.
    const QString footer = ItemEditorTexts::coverageSummary({ draft(WarrantyKind::manufacturer, late),
        draft(WarrantyKind::seller, early), draft(WarrantyKind::supplemental, early) });
    const auto piece = [](const char* name, const QDateTime& end) {
        return QString::fromUtf8(name) + QString::fromUtf8(" jusqu’au ") + Formatting::mediumDate(end);
    };
    EXPECT_EQ(footer,
        QStringList({ piece("Garantie du vendeur", early), piece("Extension payante", early),
                        piece("Garantie constructeur", late) })
            .join(QString::fromUtf8(" · ")));
}

TEST(ItemEditorTexts, TheSellerNoteComparesTheFirstSellerWithTheFirstLegalDraft)
{
    const QDateTime legalEnd = day(2027, 3, 1);
    const QString exceeds = QString::fromUtf8("Dépasse la garantie légale, jusqu’au %1.");
    const QString within = QString::fromUtf8("Ne dépasse pas la garantie légale : elle n’ajoute aucune couverture.");
    struct Case {
        const char* name;
        QList<WarrantyDraft> drafts;
        // No value means that no note is shown, which differs from an empty note.
        std::optional<QString> note;
    };
    // The limit is strict: against a legal end of 2027-03-01, a seller end of 2027-03-02 exceeds
    // it and the same day does not. The legal draft comes first in one case and later in others,
    // so its place in the list must not matter.
    const Case cases[] = {
        { "one day later", { draft(WarrantyKind::legal, legalEnd), draft(WarrantyKind::seller, legalEnd.addDays(1)) },
            exceeds.arg(Formatting::longDate(legalEnd.addDays(1))) },
        { "same end", { draft(WarrantyKind::seller, legalEnd), draft(WarrantyKind::legal, legalEnd) }, within },
        { "earlier", { draft(WarrantyKind::seller, legalEnd.addDays(-1)), draft(WarrantyKind::legal, legalEnd) },
            within },
        { "no legal draft", { draft(WarrantyKind::seller, legalEnd.addYears(1)) }, std::nullopt },
        { "no seller draft", { draft(WarrantyKind::legal, legalEnd) }, std::nullopt },
        // The second seller draft, however long, does not count.
        { "two sellers",
            { draft(WarrantyKind::seller, legalEnd), draft(WarrantyKind::legal, legalEnd),
                draft(WarrantyKind::seller, legalEnd.addYears(2)) },
            within },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemEditorTexts::sellerLegalNote(c.drafts), c.note);
    }
}

TEST(ItemEditorTexts, CurrenciesAreTheCommonIsoCodesSortedWithTheFormsCodeKept)
{
    // An empty code adds nothing, so this list is the baseline for the cases below.
    const QStringList common = ItemEditorTexts::currencyChoices(QString());
    ASSERT_GT(common.size(), 100);
    EXPECT_TRUE(std::is_sorted(common.cbegin(), common.cend()));
    for (const char* code : { "EUR", "USD", "CHF", "GBP", "JPY" })
        EXPECT_TRUE(common.contains(QLatin1String(code))) << code;
    EXPECT_FALSE(common.contains(QStringLiteral("XXX"))); // "no currency" is not a common one

    struct Case {
        const char* current;
        QStringList expected;
    };
    // A code already in the list is not repeated. An unlisted one is appended after the sorted
    // codes, not sorted in: FRF comes after USD.
    for (const Case& c : { Case { "EUR", common }, Case { "", common }, Case { "FRF", common + QStringList { "FRF" } },
             Case { "ZZZ", common + QStringList { "ZZZ" } } }) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(ItemEditorTexts::currencyChoices(QString::fromLatin1(c.current)), c.expected);
    }
}
} // namespace
