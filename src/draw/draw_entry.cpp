/*
 * Checks the seven entry boxes one by one for two digits, the draw range and repeats, then checks
 * the issue, and returns the first fault or the draw to store. A box fault therefore hides any
 * issue fault.
 */
#include "draw/draw_entry.h"

#include "domain/plain_text.h"
#include "draw/tables.h"

#include <limits>

namespace qudrim::draw {

namespace {

bool twoDigitText(std::string_view t) { return t.size() == 2 && isDigit(t[0]) && isDigit(t[1]); }

EntryCheck refusedBox(EntryFault fault, int box, const std::string& text, int earlier = 0)
{
    EntryCheck check;
    check.fault = fault;
    check.faultyBox = box;
    check.earlierBox = earlier;
    check.boxText = text;
    return check;
}

}  // namespace

// Reads leading ASCII digits up to the first other character: "5_" gives 5 and "__" gives 0.
int boxNumber(std::string_view text)
{
    int v = 0;
    for (char c : text) {
        if (!isDigit(c))
            break;
        v = v * 10 + (c - '0');
    }
    return v;
}

EntryCheck checkEntry(const std::array<std::string, 7>& boxTexts, std::string_view issueText,
                      std::optional<int32_t> lastIssue)
{
    // The boxes are numbered as the positions of their numbers.
    const ByPosition<std::string> texts(boxTexts);
    ByPosition<int> numbers;
    for (int box : kPositions) {
        const std::string& t = texts[box];
        if (!twoDigitText(t))
            return refusedBox(EntryFault::Incomplete, box, t);
        const int n = boxNumber(t);
        // "00" and "50" to "99" pass the digit test and stop here.
        if (!isDrawNumber(n))
            return refusedBox(EntryFault::OutOfRange, box, t);
        // Only boxes already accepted are compared: with 12 in boxes 2 and 5, box 5 is refused
        // with earlierBox 2.
        for (int earlier = 1; earlier < box; ++earlier)
            if (numbers[earlier] == n)
                return refusedBox(EntryFault::Repeated, box, t, earlier);
        numbers[box] = n;
    }
    DrawInput draw;
    draw.numbers = numbers.values();

    EntryCheck check;
    int64_t issue = 0;
    // parseInt allows blanks and a plus sign; faultyBox stays 0, which names the issue box.
    if (!parseInt(issueText, issue) || issue <= 0 || issue > std::numeric_limits<int32_t>::max()) {
        check.fault = EntryFault::IssueNotNumber;
        return check;
    }
    // An issue equal to the last one is refused too.
    if (lastIssue && issue <= *lastIssue) {
        check.fault = EntryFault::IssueNotAfter;
        check.issue = issue;
        check.lastIssue = *lastIssue;
        return check;
    }
    draw.issue = static_cast<int32_t>(issue);
    draw.zodiacIssue = draw.issue;
    check.draw = draw;
    return check;
}

}  // namespace qudrim::draw
