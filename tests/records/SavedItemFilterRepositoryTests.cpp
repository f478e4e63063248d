// Tests of the saved-search repository: name order, validation before insertion, deletion.
#include "records/SavedItemFilterRepository.h"
#include "support/StoreFixture.h"

#include <QUuid>

namespace
{

// Runs the repository against the store that the fixture provides. The repository and the tests
// share one context, so a test can see whether an operation left unsaved changes there, and a
// second context from the same container shows what was really stored.
class SavedItemFilterRepositoryTests : public StoreFixture
{
protected:
    static std::unique_ptr<SavedItemFilter> filterNamed(
        const QString& name, std::optional<qint64> window = std::nullopt)
    {
        auto filter = std::make_unique<SavedItemFilter>();
        filter->setName(name);
        filter->setExpirationWindowDays(window);
        return filter;
    }

    // The base class is constructed before this member, so context() must already be usable at
    // that point.
    SwiftDataSavedItemFilterRepository repository { *context() };
};

TEST_F(SavedItemFilterRepositoryTests, InsertValidatesFirstAndKeepsARefusedSearchWithTheCaller)
{
    struct Case {
        const char* name;
        QString filterName;
        std::optional<qint64> window;
        // Empty means that the search must be accepted.
        std::optional<SavedItemFilterError::Case> refusal;
    };
    const Case cases[] = {
        { "a name of spaces and line breaks is refused", QStringLiteral("  \n\t "), std::nullopt,
            SavedItemFilterError::Case::emptyName },
        { "a window of -1 days is refused", QStringLiteral("Bientôt"), -1,
            SavedItemFilterError::Case::invalidExpirationWindow },
        { "a window of 0 days is accepted", QStringLiteral("Aujourd’hui"), 0, std::nullopt },
        { "no window is accepted", QStringLiteral("Tout"), std::nullopt, std::nullopt },
    };
    int inserted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto filter = filterNamed(c.filterName, c.window);
        if (c.refusal) {
            try {
                // std::move alone empties nothing. The pointer survives a refusal because insert
                // takes hold of it only after validation; a parameter taken by value would have
                // emptied it here.
                repository.insert(std::move(filter));
                ADD_FAILURE() << "accepted";
            } catch (const SavedItemFilterError& error) {
                EXPECT_EQ(int(error.errorCase()), int(*c.refusal));
            }
            ASSERT_NE(filter, nullptr) << "the refused search stays with the caller";
            EXPECT_EQ(filter->modelContext(), nullptr);
        } else {
            SavedItemFilter* stored = repository.insert(std::move(filter));
            EXPECT_EQ(stored->modelContext(), context());
            ++inserted;
        }
        // Holds on both paths: an accepted search is already saved, and a refused one never
        // entered the context.
        EXPECT_FALSE(context()->hasChanges());
        // Counting through a new context avoids relying on objects held by the first one. The
        // count goes 0, 0, 1, 2 over the four rows.
        EXPECT_EQ(container()->newContext()->fetchCount<SavedItemFilter>(), inserted);
    }
}

TEST_F(SavedItemFilterRepositoryTests, FiltersComeInNameOrderAndDeletionSaves)
{
    // The names show that case is ignored and digits compare as numbers, so 2 comes before 10.
    // Comparing code units would put "Garanties 10" ahead of "garanties 2".
    repository.insert(filterNamed(QStringLiteral("Garanties 10")));
    SavedItemFilter* second = repository.insert(filterNamed(QStringLiteral("garanties 2")));
    repository.insert(filterNamed(QStringLiteral("Appareils")));
    QStringList names;
    for (const SavedItemFilter* f : repository.fetchFilters())
        names << f->name();
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("Appareils"), QStringLiteral("garanties 2"), QStringLiteral("Garanties 10") }));

    // No separate save follows, so remove must save by itself; three searches minus one leaves 2.
    repository.remove(second);
    EXPECT_FALSE(context()->hasChanges());
    EXPECT_EQ(container()->newContext()->fetchCount<SavedItemFilter>(), 2);
}

} // namespace
