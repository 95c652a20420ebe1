// Checking a typed draw before it is stored.
#include "draw/draw_entry.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qudrim;
using namespace qudrim::draw;

namespace {

using Boxes = std::array<std::string, 7>;

// Seven distinct numbers from 1 to 49, the seventh box being the special. Leading zeros such as
// "05" read as 5.
const Boxes kValid = {"12", "05", "45", "23", "38", "34", "07"};

// Copies kValid with box `box`, counted from 1, replaced by `text`.
Boxes with(int box, const std::string& text)
{
    Boxes b = kValid;
    b[static_cast<size_t>(box - 1)] = text;
    return b;
}

}  // namespace

TEST(CheckEntry, CompleteValidDrawIsAccepted)
{
    const EntryCheck c = checkEntry(kValid, "2013017", 2013016);
    ASSERT_TRUE(c.draw.has_value()) << static_cast<int>(c.fault);
    EXPECT_EQ(c.draw->issue, 2013017);
    EXPECT_EQ(c.draw->zodiacIssue, 2013017);  // the issue shown gives the zodiac year too
    EXPECT_EQ(c.draw->numbers, (std::array<int, 7>{12, 5, 45, 23, 38, 34, 7}));
    EXPECT_EQ(c.fault, EntryFault::None);
}

// Underscores stand where no digit was typed. For Repeated the check also names the earlier box
// with the same number: "05" in box 6 repeats box 2, and "45" in box 7 repeats box 3. Every other
// fault leaves earlierBox 0.
TEST(CheckEntry, FaultyBoxesAreRefused)
{
    struct Case {
        const char* what;
        Boxes boxes;
        int faultyBox;
        EntryFault fault;
        int earlierBox = 0;
    };
    const Case cases[] = {
        {"one digit in a regular box", with(3, "5_"), 3, EntryFault::Incomplete},
        {"one digit in the special box", with(7, "5_"), 7, EntryFault::Incomplete},
        {"an empty box", with(1, "__"), 1, EntryFault::Incomplete},
        {"the second digit only", with(2, "_5"), 2, EntryFault::Incomplete},
        {"00", with(4, "00"), 4, EntryFault::OutOfRange},
        {"00 as the special", with(7, "00"), 7, EntryFault::OutOfRange},
        {"50", with(5, "50"), 5, EntryFault::OutOfRange},
        {"99", with(6, "99"), 6, EntryFault::OutOfRange},
        {"a repeated regular number", with(6, "05"), 6, EntryFault::Repeated, 2},
        {"the special repeats a regular number", with(7, "45"), 7, EntryFault::Repeated, 3},
        {"a box of three characters", with(1, "123"), 1, EntryFault::Incomplete},
        {"a box that lost its prompt", with(1, ""), 1, EntryFault::Incomplete},
        {"the first of two faulty boxes",
         [] {
             // Box 2 is empty and box 5 is out of range; only the first faulty box, 2, is
             // reported.
             Boxes b = with(2, "__");
             b[4] = "77";
             return b;
         }(),
         2, EntryFault::Incomplete},
    };
    for (const auto& c : cases) {
        const EntryCheck r = checkEntry(c.boxes, "2013017", 2013016);
        EXPECT_FALSE(r.draw.has_value()) << c.what;
        EXPECT_EQ(r.faultyBox, c.faultyBox) << c.what;
        EXPECT_EQ(r.fault, c.fault) << c.what;
        EXPECT_EQ(r.earlierBox, c.earlierBox) << c.what;
        // The refused box's own text is reported back unchanged.
        EXPECT_EQ(r.boxText, c.boxes[static_cast<size_t>(c.faultyBox - 1)]) << c.what;
    }
}

// Surrounding spaces are accepted. The issue must be strictly greater than the last one stored.
// Signs, fractions, stray characters, zero and values past 32 bits give IssueNotNumber rather than
// IssueNotAfter. With no history, any positive issue up to 2147483647 passes.
TEST(CheckEntry, IssueMustBeAWholeNumberAfterTheLastStored)
{
    struct Case {
        const char* issueText;
        std::optional<int32_t> lastIssue;
        EntryFault fault;
    };
    const Case cases[] = {
        {"2013017", 2013016, EntryFault::None},
        {" 2013017 ", 2013016, EntryFault::None},
        {"2014001", 2013150, EntryFault::None},
        {"2013016", 2013016, EntryFault::IssueNotAfter},  // equal to the last
        {"2013010", 2013016, EntryFault::IssueNotAfter},  // before the last
        {"", 2013016, EntryFault::IssueNotNumber},
        {"abc", 2013016, EntryFault::IssueNotNumber},
        {"2013x17", 2013016, EntryFault::IssueNotNumber},
        {"2013017.5", 2013016, EntryFault::IssueNotNumber},
        {"-2013017", std::nullopt, EntryFault::IssueNotNumber},
        {"0", std::nullopt, EntryFault::IssueNotNumber},
        {"99999999999", std::nullopt, EntryFault::IssueNotNumber},  // beyond 32 bits
        // An empty history takes any positive issue.
        {"1", std::nullopt, EntryFault::None},
        {"2026001", std::nullopt, EntryFault::None},
        {"2147483647", std::nullopt, EntryFault::None},
    };
    for (const auto& c : cases) {
        const EntryCheck r = checkEntry(kValid, c.issueText, c.lastIssue);
        EXPECT_EQ(r.draw.has_value(), c.fault == EntryFault::None) << '"' << c.issueText << '"';
        EXPECT_EQ(r.fault, c.fault) << '"' << c.issueText << '"';
        if (c.fault != EntryFault::None) {
            // Issue faults name no box, so faultyBox stays 0.
            EXPECT_EQ(r.faultyBox, 0) << '"' << c.issueText << '"';
        }
        if (c.fault == EntryFault::IssueNotAfter) {
            // IssueNotAfter carries both the parsed issue and the last stored issue, for the
            // message.
            EXPECT_EQ(r.issue, std::stoll(c.issueText)) << '"' << c.issueText << '"';
            EXPECT_EQ(r.lastIssue, *c.lastIssue) << '"' << c.issueText << '"';
        }
    }
}

// Box faults are reported ahead of issue faults: box 5 is named even though "abc" is not an issue
// either.
TEST(CheckEntry, BoxesAreCheckedBeforeTheIssue)
{
    const EntryCheck r = checkEntry(with(5, "6_"), "abc", 2013016);
    EXPECT_FALSE(r.draw.has_value());
    EXPECT_EQ(r.faultyBox, 5);
}

// boxNumber reads only the leading digits and does no range check. "7_" gives 7, "_7" and "" give
// 0, and "99" gives 99; checkEntry does the range checking.
TEST(BoxNumber, ReadsTheDigitsItBeginsWith)
{
    struct Case {
        const char* text;
        int number;
    };
    const Case cases[] = {{"07", 7}, {"7_", 7}, {"_7", 0}, {"__", 0}, {"49", 49}, {"00", 0}, {"", 0}, {"99", 99}};
    for (const auto& c : cases)
        EXPECT_EQ(boxNumber(c.text), c.number) << '"' << c.text << '"';
}
