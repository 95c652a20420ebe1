// The result display: the hits of the range in ascending issue order, the
// tally of the result kind over the scope, Carcu, and the failure contract.

#include "search_fixture.h"

#include <numeric>

namespace qudrim::search::testing {
namespace {

// Zodiac year 2013: 01 13 25 37 49 are 蛇, 02 龙, 03 兔, 06 18 30 42 鼠, 12 24 36 马.
const std::vector<Numbers> kDraws = {
    {1, 13, 25, 37, 49, 2, 3},    // issue 2013020, ascending 01 02 13 25 37 49
    {6, 18, 30, 42, 12, 24, 36},  // issue 2013021, ascending 06 12 18 24 30 42
};

// Every row of the range qualifies when no position is chosen.
SearchOptions everyRow(Kind resultKind, int scope, const CodeBases& bases = {})
{
    // With no position picked every row qualifies, and the issue range 0 to 99999999 covers the
    // whole history, so only the display fields set below differ between tests.
    SearchOptions o = makeOptions(Mode::FixedPrevious, kNumber, {});
    // The result kind that both the hit cells and the tally rows are shown in, independent of the
    // search kind given to makeOptions.
    o.display.intXianshiLei = resultKind;
    // Per the cases below, 0 tallies all seven numbers of each hit, 1 the six regular ones, 2 only
    // the special number; 3 is refused.
    o.display.scope = scope;
    // Code bases shift the stored codes, e.g. 蛇 is stored as 6 from base 1; they must match the
    // bases the draws were stored with, or values fall outside the listed rows.
    o.display.bases = bases;
    return o;
}

// "name count percentage" of every tally row; checks the row numbers on the way.
std::vector<std::string> tallyLines(const SearchResult& r)
{
    std::vector<std::string> lines;
    const auto tally = tallyTexts(r);
    for (size_t i = 0; i < tally.size(); ++i) {
        // EXPECT_EQ is non-fatal, so a wrong row number is reported but the line is still
        // collected and compared.
        EXPECT_EQ(tally[i][0], std::to_string(i + 1));
        lines.push_back(tally[i][1] + " " + tally[i][2] + " " + tally[i][3]);
    }
    return lines;
}

class ResultDisplay : public SearchDb {
protected:
    // Carcu rows in insertion (rowid) order as (Nmb, Count) pairs, letting the tests see which
    // values a search wrote and in what order.
    std::vector<std::pair<int64_t, int64_t>> carcu()
    {
        std::vector<std::pair<int64_t, int64_t>> rows;
        auto st = db().prepare("SELECT Nmb, Count FROM Carcu ORDER BY rowid");
        while (st.step())
            rows.emplace_back(st.columnInt(0), st.columnInt(1));
        return rows;
    }
};

struct TallyCase {
    const char* what;
    Kind kind;
    int scope;
    CodeBases bases;
    // Expected rows by count descending, equal counts by ascending value; e.g. 蛇 5/14 = 35.714%
    // over the 14 numbers of both draws.
    std::vector<std::string> lines;
};

TEST_F(ResultDisplay, TallyOfEveryKindAndScope)
{
    const CodeBases one{1, 1, 1};
    const CodeBases zero{0, 0, 0};
    const std::vector<TallyCase> cases = {
        {"zodiac, all seven",
         kZodiac,
         0,
         one,
         {"蛇 5 35.714%", "鼠 4 28.571%", "马 3 21.429%", "兔 1 7.143%", "龙 1 7.143%", "牛 0 0.000%", "虎 0 0.000%",
          "羊 0 0.000%", "猴 0 0.000%", "鸡 0 0.000%", "狗 0 0.000%", "猪 0 0.000%"}},
        {"zodiac, the six regular",
         kZodiac,
         1,
         one,
         {"蛇 5 41.667%", "鼠 4 33.333%", "马 2 16.667%", "龙 1 8.333%", "牛 0 0.000%", "虎 0 0.000%", "兔 0 0.000%",
          "羊 0 0.000%", "猴 0 0.000%", "鸡 0 0.000%", "狗 0 0.000%", "猪 0 0.000%"}},
        {"zodiac, the special number",
         kZodiac,
         2,
         one,
         {"兔 1 50.000%", "马 1 50.000%", "鼠 0 0.000%", "牛 0 0.000%", "虎 0 0.000%", "龙 0 0.000%", "蛇 0 0.000%",
          "羊 0 0.000%", "猴 0 0.000%", "鸡 0 0.000%", "狗 0 0.000%", "猪 0 0.000%"}},
        {"zodiac from 0, all seven",
         kZodiac,
         0,
         zero,
         {"蛇 5 35.714%", "鼠 4 28.571%", "马 3 21.429%", "兔 1 7.143%", "龙 1 7.143%", "牛 0 0.000%", "虎 0 0.000%",
          "羊 0 0.000%", "猴 0 0.000%", "鸡 0 0.000%", "狗 0 0.000%", "猪 0 0.000%"}},
        {"head, the six regular",
         kHead,
         1,
         one,
         {"0 3 25.000%", "1 3 25.000%", "2 2 16.667%", "3 2 16.667%", "4 2 16.667%"}},
        {"tail, the special number",
         kTail,
         2,
         one,
         {"3 1 50.000%", "6 1 50.000%", "0 0 0.000%", "1 0 0.000%", "2 0 0.000%", "4 0 0.000%", "5 0 0.000%",
          "7 0 0.000%", "8 0 0.000%", "9 0 0.000%"}},
        {"digit sum, all seven",
         kDigitSum,
         0,
         one,
         {"3 3 21.429%", "6 3 21.429%", "9 2 14.286%", "1 1 7.143%", "2 1 7.143%", "4 1 7.143%", "7 1 7.143%",
          "10 1 7.143%", "13 1 7.143%", "5 0 0.000%", "8 0 0.000%", "11 0 0.000%", "12 0 0.000%"}},
        {"segment from 1",
         kSegment,
         0,
         one,
         {"1 4 28.571%", "6 3 21.429%", "2 2 14.286%", "4 2 14.286%", "3 1 7.143%", "5 1 7.143%", "7 1 7.143%"}},
        {"segment from 0",
         kSegment,
         0,
         zero,
         {"0 4 28.571%", "5 3 21.429%", "1 2 14.286%", "3 2 14.286%", "2 1 7.143%", "4 1 7.143%", "6 1 7.143%"}},
        {"wave colour from 1", kWave, 0, one, {"红 7 50.000%", "蓝 5 35.714%", "绿 2 14.286%"}},
        {"wave colour from 0", kWave, 0, zero, {"红 7 50.000%", "蓝 5 35.714%", "绿 2 14.286%"}},
        {"odd/even, the special number", kParity, 2, one, {"双 1 50.000%", "单 1 50.000%"}},
        {"odd/even, all seven", kParity, 0, one, {"双 8 57.143%", "单 6 42.857%"}},
    };
    // Each pass refills the store with the draws coded in that pass's bases and runs only the
    // cases with the same bases.
    for (const CodeBases& bases : {one, zero}) {
        // Clears the previous pass's rows so each pass holds exactly the two draws of kDraws.
        if (store.isOpen())
            store.deleteAll();
        addDraws(kDraws, bases);
        for (const auto& c : cases) {
            if (c.bases != bases)
                continue;
            SCOPED_TRACE(c.what);
            const auto result = search(everyRow(c.kind, c.scope, c.bases));
            // Both draws lie in the range and no position is picked, so both are hits whatever the
            // kind and scope.
            EXPECT_EQ(result.hits.size(), 2u);
            EXPECT_EQ(tallyLines(result), c.lines);
        }
    }
}

TEST_F(ResultDisplay, NumberTallyListsAllFortyNineAndCarcuHoldsThemAscending)
{
    addDraws(kDraws);
    // A stray row before the search; the 49 rows asserted below show it does not survive the
    // search.
    db().exec("INSERT INTO Carcu (Nmb, Count) VALUES (99, 7)");
    const auto result = search(everyRow(kNumber, 0));
    // Fourteen distinct numbers, each drawn once, so each row is 1/14 = 7.143%.
    const std::vector<int> drawn = {1, 2, 3, 6, 12, 13, 18, 24, 25, 30, 36, 37, 42, 49};
    std::vector<std::string> expected;
    for (int n : drawn)
        expected.push_back(std::to_string(n) + " 1 7.143%");
    // Undrawn numbers all tie at 0 and so follow in ascending order.
    for (int n = 1; n <= 49; ++n)
        if (std::find(drawn.begin(), drawn.end(), n) == drawn.end())
            expected.push_back(std::to_string(n) + " 0 0.000%");
    EXPECT_EQ(tallyLines(result), expected);

    const auto rows = carcu();
    ASSERT_EQ(rows.size(), 49u);
    // Carcu is expected to hold every number 1 to 49 ascending, with its count, not the tally's
    // display order.
    for (int n = 1; n <= 49; ++n) {
        const bool hit = std::find(drawn.begin(), drawn.end(), n) != drawn.end();
        EXPECT_EQ(rows[static_cast<size_t>(n - 1)], std::make_pair(int64_t{n}, int64_t{hit ? 1 : 0}));
    }
}

TEST_F(ResultDisplay, HitRowsInBothOrders)
{
    addDraws(kDraws);
    auto o = everyRow(kNumber, 0);
    auto result = search(o);
    EXPECT_EQ(result.hitHeader(),
              (std::array<std::string, 10>{"期号", "平1位", "平2位", "平3位", "平4位", "平5位", "平6位", "特位",
                                           "上期开奖", "序号"}));
    EXPECT_EQ(result.tallyHeader(), (std::array<std::string, 4>{"序号", "结果", "出现次数", "百分比"}));
    ASSERT_EQ(result.hits.size(), 2u);
    // Column 8 is empty for the first hit because no earlier draw exists; column 9 numbers the
    // hits from 1.
    EXPECT_EQ(hitTexts(result)[0],
              (std::array<std::string, 10>{"2013020", "1", "13", "25", "37", "49", "2", "3", "", "1"}));
    // The second hit shows the first draw as two-digit codes, each followed by a space.
    EXPECT_EQ(hitTexts(result)[1],
              (std::array<std::string, 10>{"2013021", "6", "18", "30", "42", "12", "24", "36", "01 13 25 37 49 02 03 ",
                                           "2"}));

    // Ascending order sorts only the six regular numbers, 1 13 25 37 49 2 becoming 1 2 13 25 37
    // 49; the special 3 stays in column 7.
    o.display.strQz = kAscendingOrder;
    result = search(o);
    EXPECT_EQ(hitTexts(result)[0],
              (std::array<std::string, 10>{"2013020", "1", "2", "13", "25", "37", "49", "3", "", "1"}));

    // The ascending order is still in effect, so 2 (龙) stands second.
    o.display.intXianshiLei = kZodiac;
    result = search(o);
    EXPECT_EQ(hitTexts(result)[0],
              (std::array<std::string, 10>{"2013020", "蛇", "龙", "蛇", "蛇", "蛇", "蛇", "兔", "", "1"}));

    o.display.intXianshiLei = kDigitSum;
    o.display.strQz = kDrawnOrder;
    result = search(o);
    // Digit sums of 1 13 25 37 49 2 3 in drawn order: 1 4 7 10 13 2 3.
    EXPECT_EQ(hitTexts(result)[0],
              (std::array<std::string, 10>{"2013020", "1", "4", "7", "10", "13", "2", "3", "", "1"}));
}

TEST_F(ResultDisplay, TheResultHoldsValuesAndGivesEachCellsText)
{
    addDraws(kDraws);
    // Longer in bytes than the second hit's list, shorter in characters.
    setText("txtHisLst", 1, "鼠鼠鼠鼠鼠鼠鼠鼠鼠");
    const auto result = search(everyRow(kZodiac, 0, CodeBases{1, 1, 1}));
    ASSERT_EQ(result.hits.size(), 2u);
    EXPECT_EQ(result.hits[0].issue, 2013020);
    // 蛇 is index 5, stored from 1; 兔 3 + 1.
    EXPECT_EQ(result.hits[0].values[1], 6);
    EXPECT_EQ(result.hits[0].values[7], 4);
    // The second hit's list is the first draw's numbers, not the overwritten text of row 1.
    EXPECT_EQ(result.hits[1].list, "01 13 25 37 49 02 03 ");
    // Hit 1's list has 21 characters against 9 for hit 0's, though hit 0's is 27 bytes in UTF-8,
    // so the longest is measured in characters.
    EXPECT_EQ(result.longestList, 1u);
    // Seven values for each of the two hits with scope 0.
    EXPECT_EQ(result.counted, 14);

    EXPECT_EQ(result.valueText(6), "蛇");
    EXPECT_EQ(result.valueText(1), "鼠");
    // With bases from 1, 0 and 13 lie outside the twelve names and show as empty text.
    EXPECT_EQ(result.valueText(0), "");
    EXPECT_EQ(result.valueText(13), "");
    EXPECT_EQ(result.hitText(0, 8), "鼠鼠鼠鼠鼠鼠鼠鼠鼠");
    EXPECT_EQ(result.hitText(1, 9), "2");
    // A column past the last of the ten gives empty text rather than failing.
    EXPECT_EQ(result.hitText(1, 10), "");

    ASSERT_EQ(result.tally.size(), 12u);
    EXPECT_EQ(result.tally[0].value, 6);
    EXPECT_EQ(result.tally[0].count, 5);
    EXPECT_EQ(result.tally[1].value, 1);
    EXPECT_EQ(result.tally[1].count, 4);
    // Equal counts by ascending value: 牛 (2) before 虎 (3).
    EXPECT_EQ(result.tally[5].value, 2);
    EXPECT_EQ(result.tally[6].value, 3);
    EXPECT_EQ(tallyTexts(result)[0], (std::array<std::string, 4>{"1", "蛇", "5", "35.714%"}));
    EXPECT_EQ(result.tallyText(0, 4), "");

    auto none = everyRow(kZodiac, 2, CodeBases{1, 1, 1});
    // The first issue lies after both draws, so nothing is in range.
    none.display.firstIssue = 2013022;
    const auto empty = search(none);
    EXPECT_TRUE(empty.hits.empty());
    EXPECT_EQ(empty.longestList, 0u);
    EXPECT_EQ(empty.counted, 0);
    // The count cell shows 0 but the percentage is empty, as percentText gives "" for a total of
    // 0.
    EXPECT_EQ(empty.tallyText(0, 2), "0");
    EXPECT_EQ(empty.tallyText(0, 3), "");
}

// Everything both grids show comes from the result alone: the header rows
// (before the first search too), each kind of cell, the cells beyond the
// last column, and the texts the hits grid's column widths are measured by.
TEST(ResultTexts, HeadersCellsAndWidestTextsComeFromTheResult)
{
    // A default result already gives both header rows, so the grids can be laid out before any
    // search.
    const SearchResult none;
    EXPECT_EQ(none.hitHeader(),
              (std::array<std::string, 10>{"期号", "平1位", "平2位", "平3位", "平4位", "平5位", "平6位", "特位",
                                           "上期开奖", "序号"}));
    EXPECT_EQ(none.tallyHeader(), (std::array<std::string, 4>{"序号", "结果", "出现次数", "百分比"}));
    for (const auto& texts : none.widestHitTexts())
        EXPECT_TRUE(texts.empty());

    DisplayOptions options;
    options.intXianshiLei = kZodiac;
    // Against the draw N before rather than the previous one, the list column is headed 前期开奖.
    options.bolSq = false;
    options.bases = CodeBases{1, 1, 1};
    // 13 names no zodiac counted from 1; the second list is longer in bytes,
    // shorter in characters.
    const SearchResult r = resultOf({{2013009, ByPosition<int64_t>({6, 5, 6, 13, 1, 12, 4}), "01 13 25 37 49 02 03 "},
                                     {2013010, ByPosition<int64_t>({1, 1, 1, 1, 1, 1, 1}), "鼠鼠鼠鼠鼠鼠鼠鼠鼠"}},
                                    options);
    EXPECT_EQ(r.hitHeader()[8], "前期开奖");
    EXPECT_EQ(r.tallyHeader(), none.tallyHeader());

    enum Grid { Hits, Tally };
    struct Cell {
        Grid grid;
        size_t row;
        int column;
        const char* text;
    };
    // Tally denominators are 14 values, the unnamed 13 included though it has no row: 鼠 is 7 + 1 =
    // 8, 8/14 = 57.143%.
    const Cell cells[] = {
        {Hits, 0, 0, "2013009"},
        {Hits, 0, 1, "蛇"},
        {Hits, 0, 2, "龙"},
        {Hits, 0, 4, ""},
        {Hits, 0, 6, "猪"},
        {Hits, 0, 7, "兔"},
        {Hits, 0, 8, "01 13 25 37 49 02 03 "},
        {Hits, 0, 9, "1"},
        {Hits, 0, 10, ""},
        {Hits, 1, 0, "2013010"},
        {Hits, 1, 5, "鼠"},
        {Hits, 1, 8, "鼠鼠鼠鼠鼠鼠鼠鼠鼠"},
        {Hits, 1, 9, "2"},
        {Tally, 0, 0, "1"},
        {Tally, 0, 1, "鼠"},
        {Tally, 0, 2, "8"},
        {Tally, 0, 3, "57.143%"},
        {Tally, 0, 4, ""},
        {Tally, 1, 1, "蛇"},
        {Tally, 1, 2, "2"},
        {Tally, 1, 3, "14.286%"},
        // Equal counts by ascending value: 兔 (4), 龙 (5), 猪 (12); the zeros last.
        {Tally, 2, 1, "兔"},
        {Tally, 4, 1, "猪"},
        {Tally, 4, 3, "7.143%"},
        {Tally, 11, 0, "12"},
        {Tally, 11, 1, "狗"},
        {Tally, 11, 2, "0"},
        {Tally, 11, 3, "0.000%"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(std::string(c.grid == Hits ? "hit " : "tally ") + std::to_string(c.row) + "," +
                     std::to_string(c.column));
        EXPECT_EQ(c.grid == Hits ? r.hitText(c.row, c.column) : r.tallyText(c.row, c.column), c.text);
    }

    // The texts each column's width is measured by: every seven-digit run of one digit for the
    // issue, every name plus the empty one for the value columns, and one-digit serials for two
    // hits.
    const auto widest = r.widestHitTexts();
    std::vector<std::string> sevenDigits, oneDigit;
    for (char d = '0'; d <= '9'; ++d) {
        sevenDigits.push_back(std::string(7, d));
        oneDigit.push_back(std::string(1, d));
    }
    EXPECT_EQ(widest[0], sevenDigits);
    const std::vector<std::string> names = {"", "鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(widest[static_cast<size_t>(c)], names) << c;
    // Only the list with the most characters is kept, the 21-character one rather than the 27-byte
    // one.
    EXPECT_EQ(widest[8], std::vector<std::string>{"01 13 25 37 49 02 03 "});
    EXPECT_EQ(widest[9], oneDigit);
}

TEST_F(ResultDisplay, AgainstTheDrawNBeforeTheListShowsTxtHisPreLst)
{
    addDraws(kDraws);
    // Row 2 is the second draw, shown as hit 1.
    setText("txtHisPreLst", 2, "earlier");
    auto o = everyRow(kNumber, 0);
    o.bolSq = false;
    o.bolZyw = false;
    const auto result = search(o);
    EXPECT_EQ(result.hitHeader()[8], "前期开奖");
    // Against the draw N before, column 8 shows the row's txtHisPreLst instead of txtHisLst.
    EXPECT_EQ(result.hitText(1, 8), "earlier");
}

TEST_F(ResultDisplay, RangeEndsAreIncludedAndNoHitLeavesPercentagesEmpty)
{
    addDraws(kDraws);
    auto o = everyRow(kParity, 2);
    o.display.firstIssue = 2013021;
    // First and last issue are the same, and that one draw is still a hit: the range includes both
    // ends.
    o.display.lastIssue = 2013021;
    auto result = search(o);
    ASSERT_EQ(result.hits.size(), 1u);
    EXPECT_EQ(result.hitText(0, 0), "2013021");
    // The only special number, 36, is even: 1/1 = 100.000%.
    EXPECT_EQ(tallyLines(result), (std::vector<std::string>{"双 1 100.000%", "单 0 0.000%"}));

    // A range past the history and a reversed range (first after last) both yield no hits.
    for (auto [first, last] : {std::pair{2013022, 2013099}, std::pair{2013021, 2013020}}) {
        o.display.firstIssue = first;
        o.display.lastIssue = last;
        result = search(o);
        EXPECT_TRUE(result.hits.empty());
        // With nothing counted, the percentage is empty, leaving a trailing space in the joined
        // line.
        EXPECT_EQ(tallyLines(result), (std::vector<std::string>{"双 0 ", "单 0 "}));
        // Carcu still gets one zero row per parity value.
        EXPECT_EQ(carcu(), (std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {1, 0}}));
    }
}

TEST_F(ResultDisplay, ACodeOfTheOtherBaseIsCountedButNotListed)
{
    // Stored from 1: 07 is 猪 = 12, which has no name and no row from 0.
    addDraws({{7, 8, 9, 10, 11, 12, 13}}, CodeBases{1, 1, 1});
    // Zodiac counted from 0, the other bases from 1: the 12 stored for 07 has no name there.
    const auto result = search(everyRow(kZodiac, 0, CodeBases{0, 1, 1}));
    ASSERT_EQ(result.hits.size(), 1u);
    EXPECT_EQ(result.hitText(0, 1), "");
    EXPECT_EQ(result.hitText(0, 2), "猪");
    int64_t listed = 0;
    for (const auto& row : tallyTexts(result))
        listed += std::stoll(row[2]);
    // Six of seven values are listed; the unnamed one is missing from the rows but still in the
    // total, so 1/7 = 14.286%.
    EXPECT_EQ(listed, 6);
    EXPECT_EQ(result.tallyText(0, 3), "14.286%");
}

TEST_F(ResultDisplay, AFailedSearchRollsBackEverything)
{
    addDraws(kDraws);
    // Two more draws from 2013022 give enough rows for the three-back searches below.
    addDraws({{5, 6, 7, 8, 9, 10, 11}, {20, 21, 22, 23, 24, 25, 26}}, {}, 2013022);
    const auto before = dump();
    // Without Carcu the search's writes fail partway through, which must undo everything written
    // before the failure.
    db().exec("DROP TABLE Carcu");
    // This search would rewrite copies, N-back lists and counters.
    EXPECT_THROW(search(makeOptions(Mode::FixedBack, kHead, {{1, 0}}, 3)), store::StoreError);
    EXPECT_EQ(dump(), before);
    EXPECT_THROW(search(makeOptions(Mode::FreeBack, kTail, {{1, 1}}, 3, false)), store::StoreError);
    EXPECT_EQ(dump(), before);
    // The connection is usable afterwards: no transaction was left open.
    db().exec("CREATE TABLE Carcu (Nmb INTEGER NOT NULL DEFAULT 0, Count INTEGER NOT NULL DEFAULT 0)");
    // With Carcu back, the same search succeeds and changes Lishi, showing the earlier dumps
    // stayed equal because of the rollback.
    EXPECT_NO_THROW(search(makeOptions(Mode::FixedBack, kHead, {{1, 0}}, 3)));
    EXPECT_NE(dump(), before);
}

TEST_F(ResultDisplay, OptionsOutOfRangeAreRefused)
{
    addDraws(kDraws);
    const auto before = dump();
    // Starts from a valid search and changes one field, so each refusal has a single cause.
    auto bad = [](auto change) {
        auto o = everyRow(kNumber, 0);
        change(o);
        return o;
    };
    // A kind or an order beyond its values can only be made by a cast.
    for (const auto& o : {bad([](SearchOptions& o) { o.intLei = static_cast<Kind>(8); }),
                          bad([](SearchOptions& o) { o.display.intXianshiLei = static_cast<Kind>(-1); }),
                          bad([](SearchOptions& o) { o.display.scope = 3; }),
                          bad([](SearchOptions& o) { o.display.strQz = static_cast<NumberOrder>('X'); })})
        EXPECT_THROW(search(o), store::StoreError);
    // Refused options leave every row untouched.
    EXPECT_EQ(dump(), before);
}

}  // namespace
}  // namespace qudrim::search::testing
