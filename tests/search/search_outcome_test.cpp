// A search as the window asks it: worked out with nothing written, its
// result naming the search that made it, or refused in its outcome (an
// unknown kind, a cache still held by marks not written) with nothing
// written and nothing thrown.
#include "combination/combination_search.h"
#include "search/column_cache.h"
#include "search/search_fixture.h"

namespace qudrim::search::testing {
namespace {

using SearchOutcomeTest = SearchDb;

TEST_F(SearchOutcomeTest, EachSearchNamesItselfInItsResultAndWritesNothingYet)
{
    addDraws({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {1, 9, 3, 11, 5, 13, 7}, {2, 3, 4, 5, 6, 7, 8}});
    const auto before = dump();
    ColumnCache cache;
    const SearchOptions o = makeOptions(Mode::FreePrevious, kNumber, {{1, 1}, {2, 9}});

    SearchOutcome position = positionSearch(store, o, cache);
    ASSERT_EQ(position.fault, SearchFault::None) << position.detail;
    EXPECT_EQ(position.prepared.result.display.search, Search::Position);
    EXPECT_FALSE(position.prepared.marks.empty());
    EXPECT_EQ(dump(), before);

    // The cache is held by those marks until they are written: another
    // search is refused, and says why.
    const combination::CombinationOptions c{o, 2, false};
    const SearchOutcome refused = combination::combinationSearch(store, c, cache);
    EXPECT_EQ(refused.fault, SearchFault::Refused);
    EXPECT_NE(refused.detail.find("marks of the last search are not written yet"), std::string::npos) << refused.detail;

    position.prepared.marks.commit(db());
    SearchOutcome combined = combination::combinationSearch(store, c, cache);
    ASSERT_EQ(combined.fault, SearchFault::None) << combined.detail;
    EXPECT_EQ(combined.prepared.result.display.search, Search::Combination);
    // Redone on the table as it now stands, the search still names itself.
    setText("L1AS", 1, "0");
    const std::optional<SearchResult> redone = combined.prepared.marks.commit(db());
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->display.search, Search::Combination);
}

TEST_F(SearchOutcomeTest, AKindTheSettingsNameNoneOfIsRefusedWithNothingWritten)
{
    addDraws({{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}, {1, 9, 3, 11, 5, 13, 7}});
    const auto before = dump();
    struct Case {
        Kind search;
        Kind result;
        const char* detail;
    };
    for (const Case k : {Case{static_cast<Kind>(9), kNumber, "search kind out of range"},
                         Case{kNumber, static_cast<Kind>(12), "result kind out of range"}}) {
        ColumnCache cache;
        SearchOptions o = makeOptions(Mode::FixedPrevious, k.search, {{1, 1}});
        o.display.intXianshiLei = k.result;
        auto expectRefused = [&k](const SearchOutcome& out) {
            EXPECT_EQ(out.fault, SearchFault::Refused) << k.detail;
            EXPECT_EQ(out.detail, k.detail);
            EXPECT_EQ(out.failure, store::Failure::Other) << k.detail;
            EXPECT_TRUE(out.prepared.marks.empty()) << k.detail;
        };
        expectRefused(positionSearch(store, o, cache));
        expectRefused(combination::combinationSearch(store, {o, 2, false}, cache));
        EXPECT_FALSE(cache.marksPending()) << k.detail;
    }
    EXPECT_EQ(dump(), before);
}

}  // namespace
}  // namespace qudrim::search::testing
