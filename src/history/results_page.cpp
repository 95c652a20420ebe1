#include "history/results_page.h"

namespace qudrim::history {

namespace {

bool isBlank(char32_t c) { return c == U' ' || c == U'\u00A0' || c == U'\t'; }

// What a row above the last issue gives: its draw, nothing (the row is
// passed over), or the end of the page.
struct RowRead {
    enum Kind { Draw, Nothing, EndOfPage } kind = Nothing;
    DrawInput draw;
};

// Characters `start` (counted from 1) to `start + length - 1` of the text
// read as a whole number; shorter or empty where the text ends before.
std::optional<int> readWholeNumberAt(std::u32string_view text, size_t start, size_t length)
{
    return readWholeNumber(start - 1 >= text.size() ? std::u32string_view() : text.substr(start - 1, length));
}

RowRead readRow(const std::vector<std::u32string>& cells, int32_t issue)
{
    RowRead row;
    if (cells.size() < 4)
        return row;
    DrawInput& d = row.draw;
    d.issue = issue;
    d.zodiacIssue = issue;
    bool zeroRegular = false;
    for (size_t k = 1; k <= 6 && !zeroRegular; ++k) {
        const auto n = readWholeNumberAt(cells[2], (k - 1) * 5 + 1, 2);
        if (!n)
            return row;
        d.numbers[k - 1] = *n;
        zeroRegular = *n == 0;
    }
    const auto special = readWholeNumberAt(cells[3], 1, 2);
    if (!special)
        return row;
    if (*special == 0) {
        row.kind = RowRead::EndOfPage;
        return row;
    }
    // A regular number 0, or a draw the row builder cannot describe (a
    // number outside 1..49, a number twice), stays out of the history.
    d.numbers[6] = *special;
    if (zeroRegular || firstNumberFault(d.numbers))
        return row;
    row.kind = RowRead::Draw;
    return row;
}

}  // namespace

std::string resultsPageAddress(std::string_view site, int32_t year)
{
    return std::string(site) + "/85122/kj/" + std::to_string(year) + ".html";
}

std::optional<int> readWholeNumber(std::u32string_view p)
{
    while (!p.empty() && isBlank(p.front()))
        p.remove_prefix(1);
    while (!p.empty() && isBlank(p.back()))
        p.remove_suffix(1);
    if (p.empty() || p.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char32_t c : p) {
        if (c < U'0' || c > U'9')
            return std::nullopt;
        value = value * 10 + static_cast<int>(c - U'0');
    }
    return value;
}

TableWalk walkResultsTable(const page::CellTable& table, int32_t year, int32_t lastIssue)
{
    TableWalk walk;
    // A row without an issue that can be read lies above the newest stored
    // draw unless a row above it has an issue up to `lastIssue`.
    bool issueUnread = false;
    for (size_t r = table.size(); r-- > 1;) {
        const auto& cells = table[r];
        const auto inYear = cells.size() < 2 ? std::nullopt : readWholeNumberAt(cells[1], 1, 3);
        if (!inYear) {
            issueUnread = true;
            continue;
        }
        const int32_t issue = year * 1000 + *inYear;
        if (issue <= lastIssue) {
            issueUnread = false;
            continue;
        }
        const RowRead row = readRow(cells, issue);
        if (row.kind != RowRead::Draw)
            walk.rowsLeftOut = true;
        if (row.kind == RowRead::EndOfPage)
            break;  // the rows above this one are not read
        if (row.kind == RowRead::Draw)
            walk.draws.push_back(row.draw);
    }
    walk.rowsLeftOut = walk.rowsLeftOut || issueUnread;
    return walk;
}

ResultsPage ReadKjYear(std::string_view page, std::string_view contentType, int32_t year, int32_t lastIssue,
                       const page::ReadBudget& budget)
{
    ResultsPage result;
    const page::ResultsTable table = page::readResultsTable(page, contentType, budget);
    result.problem = table.problem;
    result.limit = table.limit;
    if (result.hasTable()) {
        TableWalk walk = walkResultsTable(table.rows, year, lastIssue);
        result.draws = std::move(walk.draws);
        result.rowsLeftOut = walk.rowsLeftOut;
    }
    return result;
}

}  // namespace qudrim::history
