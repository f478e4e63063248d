// The years a stored date may fall in: a date, a warranty from a purchase, a warranty's own dates.
#include "model/DateRange.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace
{

// The expected sentences are written out in full, typographic apostrophes included, so any change
// to the wording that the model returns fails here.
const QString kDate = QStringLiteral("La date d’achat doit se situer entre l’an 1 et l’an 9999.");
const QString kWarranty = QStringLiteral("La garantie se terminerait après l’an 9999 : choisissez une date d’achat "
                                         "plus ancienne ou une durée plus courte.");

TEST(DateRange, APurchaseAndTheWarrantyItDerivesStayWithinTheYears1To9999)
{
    const Calendar paris(QTimeZone("Europe/Paris"));
    const Calendar honolulu(QTimeZone("Pacific/Honolulu"));
    // The optional from makeDate is dereferenced without a test, so this helper is only for dates
    // the calendar can build. The invalid case below passes a null QDateTime directly instead.
    const auto at
        = [](const Calendar& calendar, int y, int m, int d, int h = 0) { return *calendar.makeDate(y, m, d, h); };
    struct Case {
        const char* name;
        // Held by reference, so the two calendars must outlive the table.
        const Calendar& calendar;
        QDateTime purchase;
        qint64 months;
        std::optional<QString> problem;
    };
    // The year limits apply to the UTC instant, not only to the local date. 31/12/9999 at 23:00 in
    // Paris is 22:00 UTC and still passes, while 15:00 that day in Honolulu, ten hours behind UTC,
    // is 01:00 on 1 January 10000.
    const Case cases[] = {
        { "31/12/9997 and 24 months ends on 31/12/9999", paris, at(paris, 9997, 12, 31), 24, std::nullopt },
        { "31/12/9999 and 24 months ends in 10001", paris, at(paris, 9999, 12, 31), 24, kWarranty },
        { "30/11/9999 and 1 month", paris, at(paris, 9999, 11, 30), 1, std::nullopt },
        { "the last day and no months", paris, at(paris, 9999, 12, 31, 23), 0, std::nullopt },
        { "year 10000", paris, at(paris, 10000, 1, 1), 1, kDate },
        { "01/01/0001 at midnight in Paris is year 0 in UTC", paris, at(paris, 1, 1, 1), 24, kDate },
        { "31/12/9999 in the afternoon in Honolulu is 10000 in UTC", honolulu, at(honolulu, 9999, 12, 31, 15), 0,
            kDate },
        { "an invalid date", paris, QDateTime(), 24, kDate },
        { "more months than the calendar counts", paris, at(paris, 2024, 1, 1), qint64(1) << 40, kWarranty },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DateRange::purchaseProblem(c.purchase, c.months, c.calendar), c.problem);
        // The two functions must agree: an end date exists exactly when no problem is reported.
        EXPECT_EQ(DateRange::warrantyEnd(c.purchase, c.months, c.calendar).has_value(), !c.problem);
    }
    // The loop only checks that an end exists, so its value is pinned once here: 24 months from
    // 31/12/9997 keeps the day and month and moves two years on.
    EXPECT_EQ(DateRange::warrantyEnd(at(paris, 9997, 12, 31), 24, paris), at(paris, 9999, 12, 31));
}

TEST(DateRange, AWarrantyPeriodNeedsBothEndsWithinTheYears)
{
    const Calendar paris(QTimeZone("Europe/Paris"));
    const QDateTime start = *paris.makeDate(2024, 1, 1);
    EXPECT_EQ(DateRange::periodProblem(start, *paris.makeDate(9999, 12, 31), paris), std::nullopt);
    // A null end date gives the same message as one in the year 10000.
    for (const QDateTime& end : { *paris.makeDate(10000, 1, 1), QDateTime() })
        EXPECT_EQ(DateRange::periodProblem(start, end, paris),
            QStringLiteral("Les dates d’une garantie doivent se situer entre l’an 1 et l’an 9999."));
    // Here the start is already out of range, and only the presence of a problem is checked, not
    // its text.
    EXPECT_TRUE(DateRange::periodProblem(*paris.makeDate(10000, 1, 1), *paris.makeDate(10001, 1, 1), paris));
}

} // namespace
