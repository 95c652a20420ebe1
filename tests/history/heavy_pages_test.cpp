// Heavy pages read within the budget of one read: a table deep under
// nested elements and a year's page with many noscript blocks are read with
// every draw, at 100 KB and at a megabyte, and a page that would keep the
// parser busy is refused for the limit it came to. The pages read take a
// small part of the budget, and those refused for time many times all of
// it, so no outcome depends on the machine's speed; where the limit itself
// is tried, the budget is given.
#include "history/heavy_pages.h"
#include "history/results_page.h"
#include "page/results_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace qudrim::history;
using namespace qudrim::page;
using qudrim::draw::DrawInput;

namespace {

std::vector<int32_t> issuesOf(const std::vector<DrawInput>& draws)
{
    std::vector<int32_t> out;
    for (const DrawInput& d : draws)
        out.push_back(d.issue);
    return out;
}

struct HeavyPage {
    std::string page;
    std::vector<DrawInput> draws;  // read: every one, oldest first
};

// The pages are made when their test runs, not when the tests are listed:
// a megabyte each, they would slow every start of the test program.
struct HeavyCase {
    const char* name;
    std::function<HeavyPage()> make;
    ReadLimit limit = ReadLimit::None;  // refused: the limit it came to
};

void PrintTo(const HeavyCase& c, std::ostream* os) { *os << c.name; }

class HeavyPageTest : public ::testing::TestWithParam<HeavyCase> {};

TEST_P(HeavyPageTest, IsReadOrRefusedWithinTheBudget)
{
    const HeavyCase& c = GetParam();
    const HeavyPage made = c.make();
    ASSERT_LE(made.page.size(), kMaxPageBytes);
    const ResultsPage read = ReadKjYear(made.page, "text/html", 2016, 0);
    if (c.limit != ReadLimit::None) {
        EXPECT_EQ(read.problem, PageProblem::TooComplex);
        EXPECT_EQ(read.limit, c.limit);
        return;
    }
    ASSERT_TRUE(read.hasTable()) << static_cast<int>(read.problem) << " " << static_cast<int>(read.limit);
    EXPECT_EQ(read.limit, ReadLimit::None);
    ASSERT_EQ(issuesOf(read.draws), issuesOf(made.draws));
    for (size_t i = 0; i < made.draws.size(); ++i)
        ASSERT_EQ(read.draws[i].numbers, made.draws[i].numbers) << i;
}

std::string repeated(const std::string& unit, size_t bytes)
{
    std::string s = "<html><body>";
    while (s.size() + unit.size() <= bytes)
        s += unit;
    return s;
}

HeavyCase underSpans(const char* name, size_t depth, size_t bytes)
{
    return {name, [depth, bytes] {
                const auto draws = qudrim::testing::drawsUnderSpansWithin(depth, bytes);
                return HeavyPage{qudrim::testing::pageUnderSpans(depth, draws), draws};
            }};
}

HeavyCase withNoscripts(const char* name, size_t bytes)
{
    return {name, [bytes] {
                const auto draws = qudrim::testing::drawsOf(2016, 1, 150);
                return HeavyPage{qudrim::testing::pageWithNoscriptsWithin(draws, 2016, bytes), draws};
            }};
}

HeavyCase refused(const char* name, std::string unit, size_t bytes, ReadLimit limit)
{
    return {name, [unit = std::move(unit), bytes] { return HeavyPage{repeated(unit, bytes), {}}; }, limit};
}

const size_t k100KB = 100 * 1024;

INSTANTIATE_TEST_SUITE_P(Pages, HeavyPageTest,
                         ::testing::Values(
                             // The cell texts once cost the depth for every cell: a minute for
                             // the megabyte.
                             underSpans("TableUnderThousandSpans", 1000, k100KB),
                             underSpans("TableUnderTenThousandSpans", 10000, 2 * k100KB),
                             underSpans("MegabyteTableUnderThirtySixThousandSpans", 36000, kMaxPageBytes),
                             // Every noscript block once cost a parse of the whole page.
                             withNoscripts("RealYearWithNoscriptsTo100KB", k100KB),
                             withNoscripts("RealYearWithNoscriptsToAMegabyte", kMaxPageBytes),
                             // Opening a div looks through every element open: 90,000 nested
                             // would take the parse minutes.
                             refused("NinetyThousandNestedDivs", "<div>", 5 * 90000, ReadLimit::Time),
                             refused("MoreElementsThanAnyResultsPage", "<b>", 3 * (kMaxPageElements + 100),
                                     ReadLimit::Elements)),
                         [](const ::testing::TestParamInfo<HeavyCase>& p) { return p.param.name; });

const std::string& yearPage()
{
    static const std::string page = qudrim::testing::siteYearPage(qudrim::testing::drawsOf(2016, 1, 150), 2016);
    return page;
}

}  // namespace

TEST(ReadBudget, ASpentBudgetRefusesForTime)
{
    ReadBudget none;
    none.cpuTime = {};
    const ResultsPage read = ReadKjYear(yearPage(), "text/html", 2016, 0, none);
    EXPECT_EQ(read.problem, PageProblem::TooComplex);
    EXPECT_EQ(read.limit, ReadLimit::Time);
    EXPECT_TRUE(read.draws.empty());
}

TEST(ReadBudget, TooLittleMemoryRefusesForMemory)
{
    ReadBudget little;
    little.memory = 64 * 1024;
    const ResultsPage read = ReadKjYear(yearPage(), "text/html", 2016, 0, little);
    EXPECT_EQ(read.problem, PageProblem::TooComplex);
    EXPECT_EQ(read.limit, ReadLimit::Memory);
}

TEST(ReadBudget, AStoppedReadEndsAsStopped)
{
    const std::atomic<bool> stop{true};
    ReadBudget budget;
    budget.stop = &stop;
    // Stopped in the parse, and in the cells' texts of a page that is
    // parsed before the parser looks at the flag.
    for (const std::string& page :
         {yearPage(), qudrim::testing::resultsPage(qudrim::testing::pageRows(qudrim::testing::drawsOf(2016, 1, 3)))}) {
        const ResultsPage read = ReadKjYear(page, "text/html", 2016, 0, budget);
        EXPECT_EQ(read.problem, PageProblem::Stopped);
        EXPECT_EQ(read.limit, ReadLimit::Stopped);
        EXPECT_TRUE(read.draws.empty());
    }
}
