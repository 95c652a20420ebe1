// The text export: the history as history lines with CR LF, the file named
// after the last issue, written whole or not at all.
#include "history/export_file.h"
#include "history/history_line.h"
#include "history/text_export.h"
#include "support/history_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace qudrim;
using namespace qudrim::history;
using qudrim::testing::TempFolder;

namespace fs = std::filesystem;

namespace {

// Builds a row that holds only the issue and, for each position in kPositions, that position's
// drawn number in its A field. Every other field keeps its default.
DrawRow drawRow(int32_t issue, const std::array<int, 7>& numbers)
{
    DrawRow row;
    row.issue = issue;
    const ByPosition<int> drawn(numbers);
    for (int p : kPositions)
        row.L[p].A = static_cast<int16_t>(drawn[p]);
    return row;
}

// Three draws, oldest first. The second one's numbers are out of order, so the text must keep the
// drawn order rather than sort it.
const std::vector<DrawRow> kSmall = {
    drawRow(2014014, {1, 2, 3, 4, 5, 6, 10}),
    drawRow(2014015, {38, 7, 12, 45, 3, 22, 49}),
    drawRow(2014016, {5, 12, 23, 34, 45, 49, 7}),
};

// Each line is the issue, then each number padded to two digits (7 becomes "07"), each followed by
// a space. So a space always stands before the CR LF.
const std::string kSmallText = "2014014 01 02 03 04 05 06 10 \r\n"
                               "2014015 38 07 12 45 03 22 49 \r\n"
                               "2014016 05 12 23 34 45 49 07 \r\n";

std::string contentOf(const fs::path& file)
{
    // Binary mode, so the CR LF comes back exactly as written, with no line-end translation.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sorted, so the comparisons do not depend on the order in which the folder lists its entries.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(utf8Of(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(HistoryText, OneLineWithCrLfPerDrawOldestFirst)
{
    EXPECT_EQ(historyTextOf(kSmall), kSmallText);
    // An empty history gives empty text, not a lone line end.
    EXPECT_EQ(historyTextOf({}), "");
    EXPECT_EQ(historyTextFileName(2014016), "更新至2014016期历史号码.txt");
}

TEST(HistoryText, EveryLineReadsBackToItsDraw)
{
    const auto draws = qudrim::testing::syntheticHistory(300);
    std::vector<DrawRow> rows;
    for (const auto& d : draws)
        rows.push_back(drawRow(d.issue, d.numbers));
    std::istringstream in(historyTextOf(rows));
    std::string line;
    // Each line is read with the issue and numbers of the line before it, starting from zero and
    // empty numbers.
    int32_t issue = 0;
    std::array<int, 7> numbers{};
    size_t n = 0;
    while (std::getline(in, line)) {
        ASSERT_LT(n, rows.size());
        ASSERT_FALSE(line.empty());
        // getline splits only on LF, so every line must still end in its CR.
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        // 29 characters: 7 issue digits, then seven groups of " NN" (21), then the trailing space
        // (1).
        EXPECT_EQ(line.size(), 29u);
        const ParsedLine parsed = ParseHisLine(line, issue, numbers);
        EXPECT_EQ(parsed.issue, draws[n].issue);
        EXPECT_EQ(parsed.numbers, draws[n].numbers);
        issue = parsed.issue;
        numbers = parsed.numbers;
        ++n;
    }
    EXPECT_EQ(n, rows.size());
}

TEST(ExportHistoryText, WritesTheFileNamedAfterTheLastIssue)
{
    TempFolder folder;
    const auto file = exportHistoryText(folder.path(), kSmall).file;
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, folder.path() / pathFromUtf8("更新至2014016期历史号码.txt"));
    EXPECT_EQ(contentOf(*file), kSmallText);

    // Twice with the same last issue: the same one file, no temporary left.
    ASSERT_TRUE(exportHistoryText(folder.path(), kSmall).file);
    // Only the final name is in the folder, so the second export left no temporary file behind.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"更新至2014016期历史号码.txt"});
    EXPECT_EQ(contentOf(*file), kSmallText);

    // A new draw: a second file beside the first, which stays as it was.
    auto longer = kSmall;
    longer.push_back(drawRow(2014017, {9, 8, 7, 6, 5, 4, 3}));
    const auto second = exportHistoryText(folder.path(), longer).file;
    ASSERT_TRUE(second);
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{"更新至2014016期历史号码.txt", "更新至2014017期历史号码.txt"}));
    EXPECT_EQ(contentOf(*second), kSmallText + "2014017 09 08 07 06 05 04 03 \r\n");
    // Writing the newer file left the older one's bytes untouched.
    EXPECT_EQ(contentOf(*file), kSmallText);
}

TEST(ExportHistoryText, ReplacesALongerOldFileWhole)
{
    TempFolder folder;
    const fs::path file = folder.path() / pathFromUtf8(historyTextFileName(2014016));
    // 5000 bytes is longer than the new text. A write into the old file without truncating it
    // would leave trailing x's.
    std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
    ASSERT_TRUE(exportHistoryText(folder.path(), kSmall).file);
    EXPECT_EQ(contentOf(file), kSmallText);
}

TEST(ExportHistoryText, AnEmptyHistoryWritesNothing)
{
    TempFolder folder;
    // No file comes back, and nothing is created in the folder.
    EXPECT_FALSE(exportHistoryText(folder.path(), {}).file);
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST(ExportHistoryText, AFolderThatCannotBeWrittenChangesNothing)
{
    TempFolder folder;
    // The missing folder is not created, and nothing is written into its parent.
    EXPECT_EQ(exportHistoryText(folder.path() / "missing", kSmall).fault, ExportFault::NotWritten);
    EXPECT_TRUE(namesIn(folder.path()).empty());

    // Something in the file's place that a file cannot replace.
    const fs::path blocked = folder.path() / pathFromUtf8(historyTextFileName(2014016));
    // A non-empty directory stands at the target name, so the file cannot be moved into its place.
    fs::create_directories(blocked / "inside");
    EXPECT_EQ(exportHistoryText(folder.path(), kSmall).fault, ExportFault::NotWritten);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    // Only the blocking directory's name is listed, so no temporary file is left beside it.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"更新至2014016期历史号码.txt"});
}
