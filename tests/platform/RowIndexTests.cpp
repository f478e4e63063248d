// The objects of a table by row identity: dense identities in the array, far ones beside it.
#include "persistence/RowIndex.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace
{

PersistentModel* object(qint64 n)
{
    // Never dereferenced: a distinct non-null pointer per identity.
    return reinterpret_cast<PersistentModel*>(std::uintptr_t(n) * 16 + 16);
}

std::vector<qint64> identities(const RowIndex& index)
{
    std::vector<qint64> out;
    index.forEach([&](qint64 pk, PersistentModel* o) {
        EXPECT_EQ(o, object(pk));
        out.push_back(pk);
    });
    return out;
}

} // namespace

TEST(RowIndex, FindsWhatWasAddedWhereverItsIdentityLies)
{
    struct Case {
        const char* name;
        std::vector<qint64> added;
        std::vector<qint64> erased;
    };
    // 5000 starts beside the array; once 500 rows are in, 5050 makes the array grow over it.
    std::vector<qint64> covered { 5000 };
    for (qint64 pk = 1; pk <= 500; ++pk)
        covered.push_back(pk);
    covered.push_back(5050);
    const std::vector<Case> cases = {
        { "dense from one", { 1, 2, 3, 4, 5 }, { 3 } },
        { "far first, then dense", { 1000000000000, 1, 2 }, { 1000000000000 } },
        { "negative and zero", { -7, 0, 1 }, { -7 } },
        { "far one the array later covers", covered, { 2, 5000 } },
        { "out of order with gaps", { 40, 3, 17, 9000, 1, 8999 }, { 17, 9000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowIndex index;
        index.reserve(c.added.size());
        std::map<qint64, bool> expected;
        for (qint64 pk : c.added) {
            EXPECT_TRUE(index.insert(pk, object(pk)));
            expected[pk] = true;
        }
        for (qint64 pk : c.added) {
            EXPECT_FALSE(index.insert(pk, object(pk + 1))) << pk; // the first object stays
            EXPECT_EQ(index.find(pk), object(pk)) << pk;
        }
        EXPECT_EQ(index.size(), c.added.size());
        for (qint64 pk : c.erased) {
            index.erase(pk);
            index.erase(pk); // a second time: nothing
            expected.erase(pk);
            EXPECT_EQ(index.find(pk), nullptr) << pk;
        }
        EXPECT_EQ(index.find(123456789), nullptr);
        EXPECT_EQ(index.size(), expected.size());
        std::vector<qint64> found = identities(index);
        std::sort(found.begin(), found.end());
        std::vector<qint64> wanted;
        for (const auto& [pk, present] : expected)
            wanted.push_back(pk);
        EXPECT_EQ(found, wanted);
    }
}
