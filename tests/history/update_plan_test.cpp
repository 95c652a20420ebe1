// Planning an online update: the keep-years rule, the last issue, the years
// whose pages are read, and what the pages read do to the history.
#include "history/update_plan.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

using namespace qudrim::history;
using qudrim::draw::DrawInput;
using qudrim::draw::HistoryWrite;

namespace {

// One row of the planUpdate table: the stored history's oldest and newest issue (both empty when
// nothing is stored), the years kept and the current year, then the expected replace flag, last
// issue and years to read. Issues are the year times 1000 plus the draw's number in that year, so
// 2016040 is draw 40 of 2016.
struct PlanCase {
    const char* name;
    std::optional<int32_t> oldest, newest;
    int yearsKept;
    int32_t currentYear;
    bool replace;
    int32_t lastIssue;
    std::vector<int32_t> years;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

class PlanUpdateTest : public ::testing::TestWithParam<PlanCase> {};

// Every case expects endYear to be the current year passed in, so only the replace flag, last
// issue and year list vary between rows.
TEST_P(PlanUpdateTest, Plans)
{
    const PlanCase& c = GetParam();
    const UpdatePlan plan = planUpdate(c.oldest, c.newest, c.yearsKept, c.currentYear);
    EXPECT_EQ(plan.replaceHistory, c.replace);
    EXPECT_EQ(plan.lastIssue, c.lastIssue);
    EXPECT_EQ(plan.endYear, c.currentYear);
    // The whole list is compared, so both the order (ascending) and the absence of extra years are
    // checked.
    EXPECT_EQ(plan.years(), c.years);
}

// Trace of OldestOneYearMore: the keep limit is 2016 - 6 = 2010, and oldest 2009150 falls in 2009,
// before it, so the history is replaced. lastIssue becomes 0 and 2010 to 2016 are read. With
// oldest 2010001 nothing is replaced, and reading starts in the newest draw's year. The last
// lambda turns each case's name into the test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Histories, PlanUpdateTest,
    ::testing::Values(
        PlanCase{"EmptyHistoryReadsTheKeptYearsAndThisOne",
                 std::nullopt,
                 std::nullopt,
                 6,
                 2016,
                 false,
                 0,
                 {2010, 2011, 2012, 2013, 2014, 2015, 2016}},
        PlanCase{"OldestExactlyTheKeptYearsOldIsKept", 2010001, 2016040, 6, 2016, false, 2016040, {2016}},
        PlanCase{"OldestOneYearMoreReplacesTheHistory",
                 2009150,
                 2016040,
                 6,
                 2016,
                 true,
                 0,
                 {2010, 2011, 2012, 2013, 2014, 2015, 2016}},
        PlanCase{"NewestLastYearReadsLastYearAndThisOne", 2012001, 2015150, 6, 2016, false, 2015150, {2015, 2016}},
        // The draws after the newest stored one in its own year come first,
        // whatever year that is: a start in a later year would leave them out.
        PlanCase{"NewestBefore2013StartsInItsYear",
                 2011001,
                 2011150,
                 6,
                 2016,
                 false,
                 2011150,
                 {2011, 2012, 2013, 2014, 2015, 2016}},
        PlanCase{"NewestBefore2013AndCurrentYearBefore2013", 2010001, 2011150, 6, 2012, false, 2011150, {2011, 2012}},
        PlanCase{"StartYearAfterTheCurrentYearReadsNothing", 2016001, 2016100, 6, 2015, false, 2016100, {}},
        PlanCase{"OtherYearsKept", 2013001, 2016100, 2, 2016, true, 0, {2014, 2015, 2016}},
        PlanCase{"SixteenYearsKept", 2000001, 2016100, 16, 2016, false, 2016100, {2016}}),
    [](const ::testing::TestParamInfo<PlanCase>& p) { return p.param.name; });

// Only the issue matters to the functions tested here; the zodiac issue copies it and the seven
// numbers are fixed filler.
DrawInput draw(int32_t issue)
{
    DrawInput d;
    d.issue = issue;
    d.zodiacIssue = issue;
    d.numbers = {1, 2, 3, 4, 5, 6, 7};
    return d;
}

// Reduces gathered draws to their issues, so a comparison checks which draws were kept and in what
// order.
std::vector<int32_t> issues(const std::vector<DrawInput>& draws)
{
    std::vector<int32_t> out;
    for (const DrawInput& d : draws)
        out.push_back(d.issue);
    return out;
}

// kAppend keeps its history (2015 is within six years of 2016), with last issue 2015100.
// kReplace's oldest year, 2008, is before 2016 - 2 = 2014, so it needs three pages, for 2014, 2015
// and 2016.
const UpdatePlan kAppend = planUpdate(2015001, 2015100, 6, 2016);   // years 2015, 2016
const UpdatePlan kReplace = planUpdate(2008001, 2016010, 2, 2016);  // years 2014 .. 2016

}  // namespace

// Pages line up with the plan's years in order, and gatherUpdate joins their draws page by page.
TEST(GatherUpdate, AppendsTheDrawsOfEveryPageInOrder)
{
    const std::vector<std::vector<DrawInput>> pages = {{draw(2015101), draw(2015102)}, {draw(2016001)}};
    const UpdateWrite w = gatherUpdate(kAppend, pages);
    EXPECT_TRUE(w.changesHistory);
    EXPECT_EQ(w.mode, HistoryWrite::Append);
    EXPECT_EQ(issues(w.draws), (std::vector<int32_t>{2015101, 2015102, 2016001}));
}

// A page list shorter than the plan's years stands for a run that stopped at a failed page; when
// appending, the pages before it are still written.
TEST(GatherUpdate, AppendKeepsThePagesBeforeOneThatFailed)
{
    const std::vector<std::vector<DrawInput>> pages = {{draw(2015101)}};
    const UpdateWrite w = gatherUpdate(kAppend, pages);
    EXPECT_TRUE(w.changesHistory);
    EXPECT_EQ(issues(w.draws), (std::vector<int32_t>{2015101}));
}

// Without a single draw, changesHistory is false, whether the pages are empty or there are none.
TEST(GatherUpdate, NothingNewChangesNothing)
{
    const std::vector<std::vector<DrawInput>> pages = {{}, {}};
    EXPECT_FALSE(gatherUpdate(kAppend, pages).changesHistory);
    EXPECT_FALSE(gatherUpdate(kAppend, {}).changesHistory);
}

// Each kept draw must be above the last one kept, and the check carries across pages: 2015102
// comes after 2015103, and a second 2015103 repeats it, so both are dropped.
TEST(GatherUpdate, IssuesNotAboveTheOneBeforeAreLeftOut)
{
    // A page that lists an issue twice, or out of order.
    const std::vector<std::vector<DrawInput>> pages = {{draw(2015101), draw(2015103), draw(2015102), draw(2015103),
                                                        draw(2015104)},
                                                       {draw(2016001)}};
    EXPECT_EQ(issues(gatherUpdate(kAppend, pages).draws), (std::vector<int32_t>{2015101, 2015103, 2015104, 2016001}));
}

// An empty page still counts as read. Two pages for a three-year plan mean one was not read, so
// nothing changes. Three empty pages are all read but give no draws, which also leaves the history
// alone.
TEST(GatherUpdate, ReplacesTheHistoryOnlyWhenEveryPageWasRead)
{
    const std::vector<std::vector<DrawInput>> all = {{draw(2014001)}, {}, {draw(2016001), draw(2016002)}};
    const UpdateWrite w = gatherUpdate(kReplace, all);
    EXPECT_TRUE(w.changesHistory);
    EXPECT_EQ(w.mode, HistoryWrite::ReplaceAll);
    EXPECT_EQ(issues(w.draws), (std::vector<int32_t>{2014001, 2016001, 2016002}));

    const std::vector<std::vector<DrawInput>> lastPageMissing = {{draw(2014001)}, {draw(2015001)}};
    EXPECT_FALSE(gatherUpdate(kReplace, lastPageMissing).changesHistory);

    const std::vector<std::vector<DrawInput>> allEmpty = {{}, {}, {}};
    EXPECT_FALSE(gatherUpdate(kReplace, allEmpty).changesHistory);
}

namespace {

// A newest of 0 stands for an empty history. pastYear marks a year before the current one, whose
// page must hold every draw of that year.
struct FollowCase {
    const char* name;
    int32_t year;
    int32_t newest;  // stored, or taken from the pages before
    std::vector<int32_t> page;
    std::optional<int32_t> missing;
    bool pastYear = false;
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class FirstMissingIssueTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FirstMissingIssueTest, FindsTheHole)
{
    const FollowCase& c = GetParam();
    std::vector<DrawInput> page;
    for (int32_t issue : c.page)
        page.push_back(draw(issue));
    // Trace of SkipsAnIssue: after 2016040 the page gives 041, then 043 where 042 was due, so
    // 2016042 is returned. A newest stored draw from 2015 makes 2016001 the first issue due.
    EXPECT_EQ(firstMissingIssue(c.year, c.newest, page, c.pastYear), c.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FirstMissingIssueTest,
    ::testing::Values(
        FollowCase{"FollowsTheNewestStored", 2016, 2016040, {2016041, 2016042}, std::nullopt},
        FollowCase{"SkipsAnIssue", 2016, 2016040, {2016041, 2016043, 2016044}, 2016042},
        FollowCase{"FirstDoesNotFollowTheNewest", 2016, 2016040, {2016061, 2016062}, 2016041},
        FollowCase{"NothingNew", 2016, 2016040, {}, std::nullopt},
        FollowCase{"DrawsUpToTheNewestArePassedOver", 2016, 2016040, {2016039, 2016040, 2016041}, std::nullopt},
        FollowCase{"ARepeatedIssueIsLeftOut", 2016, 2016040, {2016041, 2016041, 2016042}, std::nullopt},
        FollowCase{"DrawsOutOfOrderLeaveAHole", 2016, 2016040, {2016041, 2016043, 2016042}, 2016042},
        FollowCase{"ALaterYearStartsAt001", 2016, 2015150, {2016001, 2016002}, std::nullopt},
        FollowCase{"ALaterYearThatDoesNotStartAt001", 2016, 2015150, {2016002, 2016003}, 2016001},
        // The years between were never read: the draw after the newest is
        // the first that cannot be shown to be there.
        FollowCase{"AYearAfterAGap", 2016, 2011150, {2016001}, 2011151},
        FollowCase{"AnEmptyHistoryStartsAt001", 2010, 0, {2010001, 2010002}, std::nullopt},
        FollowCase{"AnEmptyHistoryNotStartingAt001", 2010, 0, {2010003}, 2010001},
        FollowCase{"ARowOfIssue000", 2016, 2015150, {2016000, 2016001}, 2016001},
        FollowCase{"APastYearWithoutDraws", 2016, 2015150, {}, 2016001, true},
        FollowCase{"APastYearAlreadyStored", 2016, 2016150, {}, std::nullopt, true},
        // Before the first draw: a year before the results site's first one.
        FollowCase{"ALeadingPastYearWithoutDraws", 1992, 0, {}, std::nullopt, true}),
    [](const ::testing::TestParamInfo<FollowCase>& p) { return p.param.name; });

}  // namespace
