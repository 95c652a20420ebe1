// Reading results pages as a web browser reads them: the document its
// parser builds, the encoding it decodes the page in, and the text it gives
// each cell, down to the draws. The expected readings were taken from a
// browser (Chromium's innerText and the HTML standard's parsing as html5lib
// implements it).
#include "history/browser_pages.h"
#include "history/results_page.h"
#include "support/history_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace qudrim::history;
using qudrim::testing::BrowserPage;

namespace {

class BrowserPageTest : public ::testing::TestWithParam<BrowserPage> {};

TEST_P(BrowserPageTest, GivesTheDrawsABrowserShows)
{
    const BrowserPage& p = GetParam();
    const ResultsPage read = ReadKjYear(p.page, p.contentType, 2016, 0);
    ASSERT_TRUE(read.hasTable()) << static_cast<int>(read.problem);
    std::vector<std::pair<int32_t, std::array<int, 7>>> draws;
    for (const qudrim::DrawInput& d : read.draws)
        draws.emplace_back(d.issue, d.numbers);
    EXPECT_EQ(draws, p.draws);
}

INSTANTIATE_TEST_SUITE_P(Markup, BrowserPageTest, ::testing::ValuesIn(qudrim::testing::browser_pages::all()),
                         [](const ::testing::TestParamInfo<BrowserPage>& p) { return p.param.name; });

// A page of today's results sites with the draws of a real year: every draw
// is read, the oldest first.
TEST(ReadKjYear, ARealYearOnASitePage)
{
    if (!std::filesystem::exists(qudrim::testing::realHistoryFile()))
        GTEST_SKIP() << "no real history";
    for (const int32_t year : {1993, 2024}) {
        std::vector<qudrim::DrawInput> draws;
        for (const qudrim::DrawInput& d : qudrim::testing::loadRealHistory())
            if (d.issue / 1000 == year)
                draws.push_back(d);
        ASSERT_GT(draws.size(), 100u);
        const std::string page = qudrim::testing::siteYearPage(draws, year);
        const ResultsPage read = ReadKjYear(page, "text/html; charset=utf-8", year, 0);
        ASSERT_EQ(read.draws.size(), draws.size()) << year;
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_EQ(read.draws[i].issue, draws[i].issue);
            EXPECT_EQ(read.draws[i].numbers, draws[i].numbers) << draws[i].issue;
        }
    }
}

}  // namespace
