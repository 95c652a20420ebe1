// A stored draw checked as the import checks a line: a draw the row builder
// stored passes, whatever code bases were in force; each value no draw can
// have is found, in the first draw that has it.
#include "draw/attributes.h"
#include "draw/draw_check.h"
#include "draw/tables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace qudrim;
using namespace qudrim::draw;

namespace {

std::vector<DrawRow> threeDraws(const CodeBases& bases)
{
    return {deriveDraw(2024009, {1, 12, 23, 34, 45, 49, 7}, GetSxYear(2024009), bases),
            deriveDraw(2024010, {10, 2, 30, 44, 5, 16, 27}, GetSxYear(2024010), bases),
            deriveDraw(2024020, {48, 47, 46, 3, 9, 11, 13}, GetSxYear(2024020), bases)};
}

TEST(DrawCheck, DrawsTheRowBuilderStoredPassUnderEitherCodeBase)
{
    for (const CodeBases& bases : {CodeBases{0, 0, 0}, CodeBases{1, 1, 1}, CodeBases{1, 0, 1}}) {
        const auto rows = threeDraws(bases);
        EXPECT_FALSE(firstFaultyDraw(rows, std::nullopt).has_value());
        EXPECT_FALSE(firstFaultyDraw(rows, 2024008).has_value());
    }
    // A draw whose zodiac year a table of another version put a year early
    // or late (around the lunar new year) is still a draw.
    const DrawRow lastYears = deriveDraw(2024009, {1, 12, 23, 34, 45, 49, 7}, 2024, CodeBases{});
    EXPECT_FALSE(firstFaultyDraw(std::vector<DrawRow>{lastYears}, std::nullopt).has_value());
}

struct Fault {
    const char* name;
    std::function<void(std::vector<DrawRow>&)> edit;
    int32_t issue;
    DrawFault fault;
    std::string column;  // ColumnDisagrees
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class DrawCheckFault : public ::testing::TestWithParam<Fault> {};

TEST_P(DrawCheckFault, TheFirstDrawWithTheFaultIsNamed)
{
    auto rows = threeDraws(CodeBases{});
    GetParam().edit(rows);
    const auto faulty = firstFaultyDraw(rows, std::nullopt);
    ASSERT_TRUE(faulty.has_value());
    EXPECT_EQ(faulty->issue, GetParam().issue);
    EXPECT_EQ(faulty->check.fault, GetParam().fault);
    EXPECT_EQ(faulty->check.column, GetParam().column);
    EXPECT_NE(describeFault(*faulty).find(std::to_string(GetParam().issue)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, DrawCheckFault,
    ::testing::Values(
        Fault{"Number99", [](auto& r) { r[1].L[3].A = 99; }, 2024010, DrawFault::OutOfRange, ""},
        Fault{"Number0", [](auto& r) { r[2].L[7].A = 0; }, 2024020, DrawFault::OutOfRange, ""},
        Fault{"Repeated", [](auto& r) { r[0].L[2].A = r[0].L[1].A; }, 2024009, DrawFault::Repeated, ""},
        Fault{"IssueZero", [](auto& r) { r[0].issue = 0; }, 0, DrawFault::IssueNotPositive, ""},
        Fault{"IssueTwice", [](auto& r) { r[2].issue = r[1].issue; }, 2024010, DrawFault::IssueNotAscending, ""},
        Fault{"TailDigit", [](auto& r) { r[1].L[4].F = 5; }, 2024010, DrawFault::ColumnDisagrees, "L4F"},
        Fault{"ZodiacOutOfRange", [](auto& r) { r[2].L[2].B = 99; }, 2024020, DrawFault::ColumnDisagrees, "L2B"},
        Fault{"ColourBeyondEitherBase", [](auto& r) { r[0].D[3].C += 1; }, 2024009, DrawFault::ColumnDisagrees, "D3C"},
        Fault{"AscendingNumber", [](auto& r) { std::swap(r[1].D[1], r[1].D[2]); }, 2024010, DrawFault::ColumnDisagrees,
              "D1A"},
        Fault{"SpecialRepeat", [](auto& r) { r[2].D[7].A = 14; }, 2024020, DrawFault::ColumnDisagrees, "D7A"}),
    [](const ::testing::TestParamInfo<Fault>& p) { return p.param.name; });

}  // namespace
