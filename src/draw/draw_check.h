// What makes seven numbers under an issue no draw, checked alike wherever
// draws come in: a line of a history file being imported, and every draw
// read back from the history database (which another tool may have edited).
#pragma once

#include "domain/draw_row.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qudrim::draw {

enum class DrawFault {
    OutOfRange,         // a number outside 1..49
    Repeated,           // a number twice in one draw
    IssueNotAscending,  // the issue is not above the issue of the draw before it
    IssueNotPositive,   // a stored issue of 0 or below
    ColumnDisagrees,    // a stored column that the draw's numbers do not give
};

struct DrawCheck {
    DrawFault fault = DrawFault::OutOfRange;
    int number = 0;             // OutOfRange, Repeated: the number at fault; ColumnDisagrees: the column's number
    int32_t previousIssue = 0;  // IssueNotAscending: the issue of the draw before
    std::string column;         // ColumnDisagrees: the column's name ("L3F")
};

// The first fault of seven numbers in drawn order under `issue`, the draw
// before having `previousIssue` (none for the first draw).
std::optional<DrawCheck> checkDraw(int32_t issue, const std::array<int, 7>& numbers,
                                   std::optional<int32_t> previousIssue);

// A stored draw that no draw can be.
struct FaultyDraw {
    int32_t issue = 0;
    DrawCheck check;
};

// The first of `rows` (ascending by issue, as a read gives them; the draw
// before the first has `issueBefore`) that is no draw: an issue of 0 or
// below or not above the one before, a fault of checkDraw, or an own column
// the numbers do not give. The columns are those the row builder derives,
// as far as the window relies on them: the numbers in drawn and in
// ascending order, head and tail digits exactly; the zodiac, wave-colour and
// segment codes each counted from 0 or from 1 (the code base in force when
// the row was stored), one base for the whole row, the zodiac that of the
// draw's calendar year or the year before (its lunar new year decides).
std::optional<FaultyDraw> firstFaultyDraw(std::span<const DrawRow> rows, std::optional<int32_t> issueBefore);

// What is wrong, in words for a message's detail.
std::string describeFault(const FaultyDraw& faulty);

}  // namespace qudrim::draw
