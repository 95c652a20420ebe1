// Results pages that are heavy to read though their draws are plain: the
// table "main" deep under nested elements, and a year's page with many
// noscript blocks whose content a parser without scripting reads as
// markup. The tests read each within the budget of one read, and the
// benchmarks time them.
#pragma once

#include "history/results_page_fixture.h"

#include <string>
#include <vector>

namespace qudrim::testing {

// `count` draws of `year`, oldest first; past 999 the issues start again, as
// the walk reads only the first three characters of the issue.
inline std::vector<draw::DrawInput> manyDraws(size_t count, int32_t year = 2016)
{
    std::vector<draw::DrawInput> draws;
    for (size_t i = 0; i < count; ++i)
        draws.push_back(drawOf(year, static_cast<int>(i % 999) + 1));
    return draws;
}

// The table of `draws` under `depth` nested <span> elements that the page
// leaves open.
inline std::string pageUnderSpans(size_t depth, const std::vector<draw::DrawInput>& draws)
{
    std::string page = resultsPage(pageRows(draws));
    std::string open;
    for (size_t i = 0; i < depth; ++i)
        open += "<span>";
    page.insert(page.find("<table id=\"main\""), open);
    return page;
}

// The most draws of `year` that fit with `depth` spans into `bytes`.
inline std::vector<draw::DrawInput> drawsUnderSpansWithin(size_t depth, size_t bytes, int32_t year = 2016)
{
    const size_t empty = pageUnderSpans(depth, {}).size();
    const size_t perRow = (pageUnderSpans(depth, manyDraws(1000, year)).size() - empty) / 1000;
    size_t count = (bytes - empty) / perRow;
    while (pageUnderSpans(depth, manyDraws(count, year)).size() > bytes)
        count -= count / 100 + 1;
    while (pageUnderSpans(depth, manyDraws(count + 1, year)).size() <= bytes)
        ++count;
    return manyDraws(count, year);
}

// One noscript block as pages hold them for readers without scripts: a
// paragraph that a parser without scripting leaves open, so that it does
// not close the noscript where a browser does.
inline const std::string kNoscriptBlock = "<noscript><p>请启用浏览器的脚本功能以查看走势图。</noscript>\n";

// The page of `year` in the site's layout with `blocks` noscript blocks
// before the table "main" and as many after it.
inline std::string pageWithNoscripts(const std::vector<draw::DrawInput>& draws, int32_t year, size_t blocks)
{
    std::string page = siteYearPage(draws, year);
    std::string some;
    for (size_t i = 0; i < blocks; ++i)
        some += kNoscriptBlock;
    page.insert(page.find("</table>") + 8, some);
    page.insert(page.find("<table id=\"main\""), some);
    return page;
}

// As many noscript blocks as fit into `bytes`.
inline std::string pageWithNoscriptsWithin(const std::vector<draw::DrawInput>& draws, int32_t year, size_t bytes)
{
    const size_t base = siteYearPage(draws, year).size();
    return pageWithNoscripts(draws, year, (bytes - base) / (2 * kNoscriptBlock.size()));
}

}  // namespace qudrim::testing
