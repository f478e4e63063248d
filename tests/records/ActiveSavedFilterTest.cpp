// The active saved search: what activates it, and which changes of scope or search text end it.
#include "records/ActiveSavedFilter.h"

#include "support/ModelPrinting.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

const QUuid first = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));
const QUuid second = QUuid::fromString(QStringLiteral("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"));

// Builds the filters under test and also the expected ones, so the comparisons rest on operator==
// covering both the id and the text.
ActiveSavedFilter activeWith(const QUuid& id, const QString& text)
{
    ActiveSavedFilter filter;
    filter.activate(id, text);
    return filter;
}

TEST(ActiveSavedFilter, StartsInactive)
{
    const ActiveSavedFilter filter;
    EXPECT_FALSE(filter.isActive());
    EXPECT_EQ(filter.filterID(), std::nullopt);
    EXPECT_EQ(filter.appliedSearchText(), QString());
}

TEST(ActiveSavedFilter, ActivationKeepsTheTextAsGivenOrDeactivates)
{
    ActiveSavedFilter filter = activeWith(first, QStringLiteral("  lave-linge "));
    EXPECT_TRUE(filter.isActive());
    EXPECT_EQ(filter.filterID(), first);
    EXPECT_EQ(filter.appliedSearchText(), QStringLiteral("  lave-linge "));

    // Activating again replaces the id and the text together, with no need to deactivate in
    // between.
    filter.activate(second, QStringLiteral("four"));
    EXPECT_EQ(filter, activeWith(second, QStringLiteral("four")));

    // Without an id the text passed along is dropped too: the result equals a fresh filter, not an
    // inactive one that remembers "four".
    filter.activate(std::nullopt, QStringLiteral("four"));
    EXPECT_EQ(filter, ActiveSavedFilter());

    filter = activeWith(first, QStringLiteral("four"));
    // A change of scope ends the search whatever the text is, unlike a change of search text.
    filter.scopeChanged();
    EXPECT_EQ(filter, ActiveSavedFilter());
}

struct TypingCase {
    const char* name;
    QString applied;
    QString typed;
    bool staysActive;
};

TEST(ActiveSavedFilter, SearchTextChangeEndsItOnlyWhenTheTrimmedTextDiffers)
{
    // Outer white space and the way an accent is encoded do not count; case and inner spaces do.
    // Typing only blanks over an empty text leaves both sides empty once trimmed, so the filter
    // stays active.
    const std::vector<TypingCase> cases {
        { "space added before", QStringLiteral("lave-linge"), QStringLiteral(" lave-linge"), true },
        { "space and newline after", QStringLiteral("lave-linge"), QStringLiteral("lave-linge \n"), true },
        { "same text", QStringLiteral("lave-linge"), QStringLiteral("lave-linge"), true },
        { "decomposed accent", QStringLiteral("télé"), QStringLiteral("te\u0301le\u0301"), true },
        { "capitals", QStringLiteral("lave-linge"), QStringLiteral("LAVE-LINGE"), false },
        { "one letter shorter", QStringLiteral("lave-linge"), QStringLiteral("lave-ling"), false },
        { "cleared", QStringLiteral("lave-linge"), QString(), false },
        { "white space over an empty text", QString(), QStringLiteral("  \t "), true },
        { "a letter over an empty text", QString(), QStringLiteral("a"), false },
        { "inner space differs", QStringLiteral("lave linge"), QStringLiteral("lave  linge"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ActiveSavedFilter filter = activeWith(first, c.applied);
        filter.searchTextChanged(c.typed);
        // A filter that stays active keeps the text it was activated with. After " lave-linge" is
        // typed over "lave-linge", the applied text is still the one without the space, so later
        // typing is compared with the original and not with the last input.
        EXPECT_EQ(filter, c.staysActive ? activeWith(first, c.applied) : ActiveSavedFilter());
        EXPECT_EQ(ActiveSavedFilter::sameSearch(c.applied, c.typed), c.staysActive);
    }

    ActiveSavedFilter inactive;
    // Typing cannot activate a filter, and an inactive one does not record the text either.
    inactive.searchTextChanged(QStringLiteral("anything"));
    EXPECT_EQ(inactive, ActiveSavedFilter());
}

TEST(ActiveSavedFilter, EqualityDoesNotTrim)
{
    // Equality and sameSearch answer different questions: " four " is the same search as "four",
    // but the two filters hold different state. Swapping one for the other would hide changes to
    // the stored text or end the search on a stray space.
    EXPECT_FALSE(activeWith(first, QStringLiteral("four")) == activeWith(first, QStringLiteral(" four ")));
    EXPECT_TRUE(ActiveSavedFilter::sameSearch(QStringLiteral("four"), QStringLiteral(" four ")));
    EXPECT_FALSE(activeWith(first, QStringLiteral("four")) == activeWith(second, QStringLiteral("four")));
    EXPECT_FALSE(activeWith(first, QStringLiteral("four")) == activeWith(first, QStringLiteral("Four")));
}

} // namespace
