#include "draw/draw_check.h"

#include "draw/attributes.h"
#include "draw/tables.h"
#include "store/schema.h"

#include <array>

namespace qudrim::draw {

namespace {

// A stored code against the code the rule gives counted from 0: it counts
// from 0 or from 1, and from the same base wherever `base` was met before.
bool agrees(int stored, int fromZero, std::optional<int>& base)
{
    const int offset = stored - fromZero;
    if (offset != 0 && offset != 1)
        return false;
    if (!base)
        base = offset;
    return *base == offset;
}

struct Place {
    NumberOrder order;
    int position;
};

// The own columns of a row, each with the number whose attributes it holds.
struct OwnAttributes {
    Place place;
    const Attr* stored;
    int number;
};

// Seven in drawn order, the six regular numbers in ascending order; every
// stored draw is looked at this way, so they stay off the heap.
using OwnColumns = std::array<OwnAttributes, kPositionCount + kSpecialPosition - 1>;

OwnColumns ownAttributes(const DrawRow& row)
{
    const ByPosition<int> drawn(row.numbers());
    const ByPosition<int> ascending(ascendingOrder(row.numbers()));
    OwnColumns own{};
    size_t at = 0;
    for (int p : kPositions)
        own[at++] = {{kDrawnOrder, p}, &row.L[p], drawn[p]};
    for (int p = 1; p < kSpecialPosition; ++p)
        own[at++] = {{kAscendingOrder, p}, &row.D[p], ascending[p]};
    return own;
}

DrawCheck disagreeing(const OwnAttributes& at, char letter)
{
    DrawCheck check;
    check.fault = DrawFault::ColumnDisagrees;
    check.number = at.number;
    check.column = store::attributeColumn(at.place.order, at.place.position, letter);
    return check;
}

// The first own column of a draw of seven good numbers that they do not give.
std::optional<DrawCheck> columnFault(const DrawRow& row)
{
    // The special number's own place in ascending order is its repeat D7A.
    if (row.D[7].A != row.L[7].A) {
        DrawCheck check;
        check.fault = DrawFault::ColumnDisagrees;
        check.number = row.L[7].A;
        check.column = std::string(store::kSpecialRepeatColumn);
        return check;
    }
    const OwnColumns own = ownAttributes(row);
    const int32_t year = row.issue / 1000;
    constexpr CodeBases kFromZero{0, 0, 0};
    std::optional<int> colourBase, segmentBase;
    for (const OwnAttributes& at : own) {
        const Attr rule = deriveNumber(at.number, year, kFromZero);
        if (at.stored->A != rule.A)
            return disagreeing(at, 'A');
        if (at.stored->E != rule.E)
            return disagreeing(at, 'E');
        if (at.stored->F != rule.F)
            return disagreeing(at, 'F');
        if (!agrees(at.stored->C, rule.C, colourBase))
            return disagreeing(at, 'C');
        if (!agrees(at.stored->H, rule.H, segmentBase))
            return disagreeing(at, 'H');
    }
    // The zodiac codes: all of one zodiac year, this year's or the last.
    std::optional<DrawCheck> first;
    for (const int32_t zodiacYear : {year, year - 1}) {
        std::optional<int> base;
        std::optional<DrawCheck> fault;
        for (const OwnAttributes& at : own)
            if (!agrees(at.stored->B, zodiacIndex(at.number, zodiacYear), base)) {
                fault = disagreeing(at, 'B');
                break;
            }
        if (!fault)
            return std::nullopt;
        if (!first)
            first = fault;
    }
    return first;
}

}  // namespace

std::optional<DrawCheck> checkDraw(int32_t issue, const std::array<int, 7>& numbers,
                                   std::optional<int32_t> previousIssue)
{
    if (const auto bad = firstNumberFault(numbers)) {
        DrawCheck check;
        check.fault = bad->kind == NumberFault::Kind::OutOfRange ? DrawFault::OutOfRange : DrawFault::Repeated;
        check.number = bad->number;
        return check;
    }
    if (previousIssue && issue <= *previousIssue) {
        DrawCheck check;
        check.fault = DrawFault::IssueNotAscending;
        check.previousIssue = *previousIssue;
        return check;
    }
    return std::nullopt;
}

std::optional<FaultyDraw> firstFaultyDraw(std::span<const DrawRow> rows, std::optional<int32_t> issueBefore)
{
    std::optional<int32_t> previous = issueBefore;
    for (const DrawRow& row : rows) {
        std::optional<DrawCheck> fault;
        if (row.issue <= 0) {
            fault = DrawCheck{};
            fault->fault = DrawFault::IssueNotPositive;
        } else {
            fault = checkDraw(row.issue, row.numbers(), previous);
            if (!fault)
                fault = columnFault(row);
        }
        if (fault)
            return FaultyDraw{row.issue, *fault};
        previous = row.issue;
    }
    return std::nullopt;
}

std::string describeFault(const FaultyDraw& faulty)
{
    const std::string issue = "the draw of issue " + std::to_string(faulty.issue);
    const DrawCheck& c = faulty.check;
    switch (c.fault) {
    case DrawFault::OutOfRange:
        return issue + " holds the number " + std::to_string(c.number) + ", which is not 1 to 49";
    case DrawFault::Repeated: return issue + " holds the number " + std::to_string(c.number) + " twice";
    case DrawFault::IssueNotAscending:
        return issue + " follows the draw of issue " + std::to_string(c.previousIssue) + ", which is not below it";
    case DrawFault::IssueNotPositive:
        return "a draw has the issue " + std::to_string(faulty.issue) + ", which is no issue";
    case DrawFault::ColumnDisagrees:
        return issue + " has a value in the column " + c.column + " that its number " + std::to_string(c.number) +
            " does not give";
    }
    return issue + " is no draw";
}

}  // namespace qudrim::draw
