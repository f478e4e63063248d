// Repair-case rules: the state machine and the event of each step, validation, history order and totals.
#include "records/RepairCaseService.h"

#include "model/RepairCaseKind.h"
#include "support/ModelPrinting.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

// Found by argument-dependent lookup when a comparison fails.
static void PrintTo(const RepairCaseError& error, std::ostream* os)
{
    *os << error.what();
}

namespace
{

using S = RepairCaseStatus;

// Two distinct fixed moments: cases start at opened and steps happen at moved, so a date check can
// tell a changed field from an untouched one. Naming UTC keeps the values independent of the zone
// of the machine.
const QDateTime opened(QDate(2024, 3, 4), QTime(9, 30), QTimeZone::utc());
const QDateTime moved(QDate(2024, 3, 12), QTime(14, 5), QTimeZone::utc());

// The closing date is filled in from the status, so a completed or cancelled case starts closed at
// opened and the other states start with no closing date. Tests that want a contradictory record
// have to set it by hand afterwards.
std::unique_ptr<RepairCase> makeCase(
    S status, std::optional<double> cost = std::nullopt, const QString& currency = QStringLiteral("EUR"))
{
    return std::make_unique<RepairCase>(QUuid::createUuid(), QUuid::createUuid(), RepairCaseKind::repair, status,
        QStringLiteral("Écran fissuré"), std::nullopt, std::nullopt, opened, opened,
        isClosed(status) ? std::optional<QDateTime>(opened) : std::nullopt, cost, currency, std::nullopt);
}

std::string name(S status)
{
    return rawValue(status).toStdString();
}

TEST(RepairCaseTransition, EveryPairOfStatesFollowsTheTable)
{
    // The table is written out here rather than read from the service, so a change to the rules
    // must be made in both places. No state lists itself, so staying in place counts as a refused
    // move.
    const QHash<S, QSet<S>> expected {
        { S::reported, { S::diagnosed, S::inRepair, S::cancelled } },
        { S::diagnosed, { S::awaitingParts, S::inRepair, S::completed, S::cancelled } },
        { S::awaitingParts, { S::inRepair, S::cancelled } },
        { S::inRepair, { S::awaitingParts, S::completed, S::cancelled } },
        { S::completed, {} },
        { S::cancelled, {} },
    };
    // Hash equality also compares the keys, so the two final states must be present in the
    // service's table with empty sets; leaving them out would fail here.
    EXPECT_EQ(RepairCaseService::allowedNext(), expected);

    for (S from : allCases<S>()) {
        for (S to : allCases<S>()) {
            SCOPED_TRACE(name(from) + " -> " + name(to));
            // An accepted move changes the case, so every pair needs a fresh one; reusing it would
            // start the next pair from the wrong state.
            auto repairCase = makeCase(from);
            // This is opened when the starting state is a closed one and empty otherwise, so the
            // refusal check below covers both a kept date and a kept absence.
            const auto closedBefore = repairCase->closedAt();
            if (expected.value(from).contains(to)) {
                const auto event = RepairCaseService::transition(*repairCase, to, moved, std::nullopt);
                // ASSERT rather than EXPECT because the event is dereferenced below. A null event
                // ends the whole test, including the pairs not yet tried.
                ASSERT_NE(event, nullptr);
                EXPECT_EQ(repairCase->status(), to);
                EXPECT_EQ(repairCase->statusRawValue(), rawValue(to));
                EXPECT_EQ(repairCase->updatedAt(), moved);
                // The closing date follows the target state: diagnosed to completed gives moved,
                // while reported to inRepair gives no date.
                EXPECT_EQ(repairCase->closedAt(), isClosed(to) ? std::optional<QDateTime>(moved) : std::nullopt);
                EXPECT_EQ(event->status(), to);
            } else {
                try {
                    RepairCaseService::transition(*repairCase, to, moved, std::nullopt);
                    ADD_FAILURE() << "the move was accepted";
                } catch (const RepairCaseError& error) {
                    EXPECT_EQ(error, RepairCaseError::invalidTransition(from, to));
                }
                // A refused move must leave no trace. These checks would catch a transition that
                // writes a field before it tests the table.
                EXPECT_EQ(repairCase->status(), from);
                EXPECT_EQ(repairCase->updatedAt(), opened);
                EXPECT_EQ(repairCase->closedAt(), closedBefore);
            }
        }
    }
}

TEST(RepairCaseTransition, StepMakesOneNewEventForTheCase)
{
    auto repairCase = makeCase(S::diagnosed);
    const auto first = RepairCaseService::transition(*repairCase, S::completed, moved, QStringLiteral("Pièce changée"));

    EXPECT_EQ(repairCase->status(), S::completed);
    EXPECT_EQ(repairCase->updatedAt(), moved);
    EXPECT_EQ(repairCase->closedAt(), moved);
    // The event gets an identifier of its own and points back to the case through repairCaseID, so
    // the two identifiers must differ.
    EXPECT_FALSE(first->id().isNull());
    EXPECT_NE(first->id(), repairCase->id());
    EXPECT_EQ(first->repairCaseID(), repairCase->id());
    EXPECT_EQ(first->status(), S::completed);
    EXPECT_EQ(first->occurredAt(), moved);
    EXPECT_EQ(first->note(), QStringLiteral("Pièce changée"));
    // The step hands back an event that belongs to no context; putting it in a store is a separate
    // action.
    EXPECT_EQ(first->modelContext(), nullptr);

    auto other = makeCase(S::reported);
    const auto second = RepairCaseService::transition(*other, S::diagnosed, moved, std::nullopt);
    EXPECT_NE(second->id(), first->id());
    // A missing note stays absent and is not turned into an empty string.
    EXPECT_EQ(second->note(), std::nullopt);
}

TEST(RepairCaseTransition, ReopeningMoveClearsClosingDate)
{
    // A stored closing date on an open case (written by hand) does not survive a move.
    auto repairCase = makeCase(S::inRepair);
    // makeCase gives an inRepair case no closing date, so without this line the final check would
    // hold even if the move cleared nothing.
    repairCase->setClosedAt(opened);
    RepairCaseService::transition(*repairCase, S::awaitingParts, moved, std::nullopt);
    EXPECT_EQ(repairCase->closedAt(), std::nullopt);
}

TEST(RepairCaseTransition, UnrecognisedStoredStateMovesAsReported)
{
    auto repairCase = makeCase(S::reported);
    // This text matches no known state, so the move is judged as if the case were reported.
    // awaitingParts is a useful target because inRepair and itself aside, the table refuses it
    // from reported.
    repairCase->setStatusRawValue(QStringLiteral("terminé"));
    try {
        RepairCaseService::transition(*repairCase, S::awaitingParts, moved, std::nullopt);
        ADD_FAILURE() << "the move was accepted";
    } catch (const RepairCaseError& error) {
        EXPECT_EQ(error, RepairCaseError::invalidTransition(S::reported, S::awaitingParts));
    }
    // The refusal keeps the unknown text as stored; it is not normalised to the text of reported.
    EXPECT_EQ(repairCase->statusRawValue(), QStringLiteral("terminé"));

    // reported allows diagnosed, so this move is accepted and the unknown text is replaced by a
    // recognised one.
    RepairCaseService::transition(*repairCase, S::diagnosed, moved, std::nullopt);
    EXPECT_EQ(repairCase->statusRawValue(), QStringLiteral("Diagnostiqué"));
}

// Other tests compare caught errors with ==, so equality has to notice a different starting state,
// a different target and a different kind of error; each is varied here on its own.
TEST(RepairCaseErrorValue, EqualityComparesCaseAndStates)
{
    EXPECT_EQ(RepairCaseError::invalidTransition(S::reported, S::completed),
        RepairCaseError::invalidTransition(S::reported, S::completed));
    EXPECT_FALSE(RepairCaseError::invalidTransition(S::reported, S::completed)
        == RepairCaseError::invalidTransition(S::diagnosed, S::completed));
    EXPECT_FALSE(RepairCaseError::invalidTransition(S::reported, S::completed)
        == RepairCaseError::invalidTransition(S::reported, S::cancelled));
    EXPECT_FALSE(RepairCaseError::emptySummary() == RepairCaseError::invalidCost());
    EXPECT_EQ(RepairCaseError::emptySummary(), RepairCaseError::emptySummary());
}

// An empty error means that validation must pass without throwing.
struct ValidationCase {
    const char* name;
    QString summary;
    std::optional<double> cost;
    std::optional<RepairCaseError> error;
};

TEST(RepairCaseValidation, SummaryFirstThenCostBelowZero)
{
    // The first row breaks both rules, which fixes the order: the summary is judged before the
    // cost. Its blanks include a line separator and a no-break space. The cost results agree with
    // a plain "below zero" test: -0.0 and NaN are not less than zero and pass, while -0.01 and
    // minus infinity are refused.
    const std::vector<ValidationCase> cases {
        { "blank summary wins over a negative cost", QStringLiteral(" \t\n\u2028\u00A0 "), -5.0,
            RepairCaseError::emptySummary() },
        { "empty summary, no cost", QString(), std::nullopt, RepairCaseError::emptySummary() },
        { "visible character and zero", QStringLiteral("  x  "), 0.0, std::nullopt },
        { "negative zero", QStringLiteral("Panne"), -0.0, std::nullopt },
        { "one cent below zero", QStringLiteral("Panne"), -0.01, RepairCaseError::invalidCost() },
        { "absent cost", QStringLiteral("Panne"), std::nullopt, std::nullopt },
        { "not a number passes", QStringLiteral("Panne"), std::numeric_limits<double>::quiet_NaN(), std::nullopt },
        { "minus infinity", QStringLiteral("Panne"), -std::numeric_limits<double>::infinity(),
            RepairCaseError::invalidCost() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RepairCaseService::validate(c.summary, c.cost);
            // Reached when validate returns normally, so a row that expects an error fails here
            // instead of passing silently.
            EXPECT_FALSE(c.error.has_value()) << "nothing was thrown";
        } catch (const RepairCaseError& error) {
            // Must stop the test on failure, because the next line reads the optional and an empty
            // one may not be dereferenced.
            ASSERT_TRUE(c.error.has_value()) << error.what();
            EXPECT_EQ(error, *c.error);
        }
    }
}

// The status is fixed because the timeline checks depend on the identifier, the case and the date.
std::unique_ptr<RepairCaseEvent> makeEvent(const QUuid& id, const QUuid& caseID, const QDateTime& at)
{
    return std::make_unique<RepairCaseEvent>(id, caseID, S::reported, at, std::nullopt);
}

TEST(RepairCaseTimeline, KeepsTheCaseEventsEarliestFirstTiesByIdText)
{
    const QUuid caseID = QUuid::createUuid();
    const QUuid low = QUuid::fromString(QStringLiteral("0000000A-0000-0000-0000-000000000000"));
    // Both tied events happen at opened, so the identifier text decides: "0" sorts before "b",
    // which puts tieLow ahead of tieHigh.
    const QUuid high = QUuid::fromString(QStringLiteral("b0000000-0000-0000-0000-000000000000"));
    const auto later = makeEvent(QUuid::createUuid(), caseID, moved);
    const auto tieHigh = makeEvent(high, caseID, opened);
    const auto tieLow = makeEvent(low, caseID, opened);
    // Dated one day before the others, this event of another case would head the list if the
    // timeline did not filter by case.
    const auto foreign = makeEvent(QUuid::createUuid(), QUuid::createUuid(), opened.addDays(-1));

    const QList<RepairCaseEvent*> expected { tieLow.get(), tieHigh.get(), later.get() };
    std::vector<RepairCaseEvent*> input { later.get(), tieHigh.get(), foreign.get(), tieLow.get() };
    // next_permutation stops after the last order in sorted sequence, so starting from the sorted
    // one is what makes the loop visit all 24 orders of the four pointers.
    std::sort(input.begin(), input.end());
    do {
        const QList<RepairCaseEvent*> events(input.begin(), input.end());
        EXPECT_EQ(RepairCaseService::timeline(caseID, events), expected);
        // The timeline must return a sorted list without reordering the one it was given.
        EXPECT_EQ(events, QList<RepairCaseEvent*>(input.begin(), input.end()));
    } while (std::next_permutation(input.begin(), input.end()));

    EXPECT_TRUE(RepairCaseService::timeline(caseID, {}).isEmpty());
    EXPECT_TRUE(RepairCaseService::timeline(QUuid::createUuid(), { later.get(), foreign.get() }).isEmpty());
}

TEST(RepairCaseTotals, CountsOpenAndClosedAndAddsEveryCost)
{
    auto euros = makeCase(S::inRepair, 100.0, QStringLiteral("EUR"));
    auto dollars = makeCase(S::completed, 50.0, QStringLiteral("USD"));
    auto noCost = makeCase(S::cancelled);
    auto unknown = makeCase(S::reported, 0.5);
    // An unrecognised text counts as open, in line with its being treated as reported when the
    // case moves.
    unknown->setStatusRawValue(QStringLiteral("Clos"));

    // Open are the inRepair case and the unrecognised one, closed are the completed and the
    // cancelled one. The costs give 100 + 50 + 0.5 = 150.5: a missing cost adds nothing, and euros
    // and dollars are added without conversion.
    EXPECT_EQ(RepairCaseService::summary({ euros.get(), dollars.get(), noCost.get(), unknown.get() }),
        (RepairCaseSummary { 2, 2, 150.5 }));
    EXPECT_EQ(RepairCaseService::summary({}), (RepairCaseSummary { 0, 0, 0 }));
}

} // namespace
