// Replacing the history by the draws of a file: the rows a rebuild gives,
// worked out by hand, and every failure leaving the stored rows as they were.
#include "history/history_file.h"
#include "history/rebuild.h"
#include "store/lishi_rows.h"
#include "support/history_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

using namespace qudrim;
using namespace qudrim::history;
using qudrim::testrows::StoredRow;

namespace {

// Passed to every call that builds rows here, the typed draws, each rebuild and the direct fill,
// so that their rows can be compared.
constexpr CodeBases kBases{1, 1, 1};

// The first four published draws.
const std::string kFourDraws = "1993001 01 08 13 24 35 43 33 \r\n"
                               "1993002 06 08 16 21 24 42 37 \r\n"
                               "1993003 05 06 19 25 27 45 39 \r\n"
                               "1993004 02 16 27 29 36 43 35 \r\n";

// Each test starts from an open store holding five typed draws, so a rebuild must replace them and
// any failure must leave exactly these five.
class Rebuild : public ::testing::Test {
protected:
    // folder is declared before store, so it is constructed first and exists when store is built
    // on its path; swapping the two members would hand store a folder not yet made.
    Rebuild() : store(folder.path())
    {
        store.open();
        // Draws typed earlier: none of them may reach the rebuilt rows.
        draw::AddLishi(store, qudrim::testing::syntheticHistory(5, 11), kBases);
    }

    // Written in binary so the \r\n line ends reach the file exactly as given.
    std::filesystem::path file(const std::string& content, const char* name = "lsbf.txt")
    {
        const auto path = folder.path() / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Every rebuild here names issue 2026001; the defaults fill the two-back lists and let a file
    // without draws empty the history.
    RebuildResult rebuild(const std::filesystem::path& path, draw::PreListMode mode = draw::PreListMode::DrawTwoBefore,
                          EmptyFile empty = EmptyFile::Empties)
    {
        return RebuildLishi(store, path, 2026001, mode, kBases, empty);
    }
    // Reads the Lishi table back, so each check sees what was stored rather than what the rebuild
    // reports.
    std::vector<StoredRow> rows() { return testrows::readLishi(store.db()); }

    qudrim::testing::TempFolder folder;
    store::HistoryStore store;
};

// Checks that every copy column made of a stem, a letter and this suffix is zero; S marks the
// previous-draw copies and P the two-back ones, as rows 2 and 3 below show.
void expectNoCopies(const StoredRow& row, const std::string& suffix, const std::string& what)
{
    for (const auto& stem : testrows::copyStems())
        for (const char* letter : testrows::kLetters)
            EXPECT_EQ(row.at(stem + letter + suffix), 0) << what << " " << stem + letter + suffix;
}

void expectListsEmpty(const StoredRow& row, const std::string& prefix, const std::string& what)
{
    for (const char* suffix : testrows::kListSuffixes)
        EXPECT_EQ(row.text(prefix + suffix), "") << what << " " << prefix + suffix;
}

TEST_F(Rebuild, RowsWorkedOutByHand)
{
    const RebuildResult r = rebuild(file(kFourDraws));
    ASSERT_EQ(r.fault, RebuildFault::None);
    EXPECT_EQ(r.draws, 4u);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].at("SQQH"), 1993001);
    EXPECT_EQ(stored[3].at("SQQH"), 1993004);

    // Row 1: zero copies, empty lists of both kinds.
    expectNoCopies(stored[0], "S", "row 1");
    expectNoCopies(stored[0], "P", "row 1");
    expectListsEmpty(stored[0], "txtHisLst", "row 1");
    expectListsEmpty(stored[0], "txtHisPreLst", "row 1");

    // Row 2: the previous-draw copies and lists of draw 1, no two-back anything.
    EXPECT_EQ(stored[1].at("L1AS"), 1);
    EXPECT_EQ(stored[1].at("L7AS"), 33);
    EXPECT_EQ(stored[1].at("D6AS"), 43);
    expectNoCopies(stored[1], "P", "row 2");
    EXPECT_EQ(stored[1].text("txtHisLst"), "01 08 13 24 35 43 33 ");
    // Each number of draw 1 in turn as the running count of numbers with its last digit, X, and
    // that digit: 13, 43 and 33 give 1X3, 2X3 and 3X3.
    EXPECT_EQ(stored[1].text("txtHisLstWei"), "1X1 1X8 1X3 1X4 1X5 2X3 3X3 ");
    expectListsEmpty(stored[1], "txtHisPreLst", "row 2");

    // Row 3: two-back copies of draw 1; its two-back lists are row 2's lists.
    EXPECT_EQ(stored[2].at("L1AP"), 1);
    EXPECT_EQ(stored[2].at("L7AP"), 33);
    EXPECT_EQ(stored[2].text("txtHisLst"), "06 08 16 21 24 42 37 ");
    EXPECT_EQ(stored[2].text("txtHisPreLst"), "01 08 13 24 35 43 33 ");
    // The same running count by tens digit: 01 and 08 give 1X0 and 2X0, and 33 after 35 gives 2X3.
    EXPECT_EQ(stored[2].text("txtHisPreLstTou"), "1X0 2X0 1X1 1X2 1X3 1X4 2X3 ");
    EXPECT_EQ(stored[2].text("txtHisPreLstWei"), "1X1 1X8 1X3 1X4 1X5 2X3 3X3 ");
    // Here class 1 falls on the odd numbers and class 0 on the even: 01, 13, 35, 43 and 33 count 1
    // to 5, while 08 and 24 count 1 and 2.
    EXPECT_EQ(stored[2].text("txtHisPreLstDas"), "1X1 1X0 2X1 2X0 3X1 4X1 5X1 ");

    // Row 4: two back is draw 2.
    EXPECT_EQ(stored[3].at("L1AP"), 6);
    EXPECT_EQ(stored[3].at("L7AP"), 37);
    EXPECT_EQ(stored[3].text("txtHisPreLst"), "06 08 16 21 24 42 37 ");

    // From row 3 on every two-back list is the list the row before received.
    for (size_t k = 2; k < stored.size(); ++k)
        for (const char* suffix : testrows::kListSuffixes)
            EXPECT_EQ(stored[k].text(std::string("txtHisPreLst") + suffix),
                      stored[k - 1].text(std::string("txtHisLst") + suffix))
                << "row " << k + 1 << " " << suffix;
}

// Unwritten leaves only the two-back lists empty: row 4 still gets draw 3's list and draw 2's
// two-back copies.
TEST_F(Rebuild, TheImportLeavesTheTwoBackListsUnwritten)
{
    ASSERT_EQ(rebuild(file(kFourDraws), draw::PreListMode::Unwritten, EmptyFile::Refuse).fault, RebuildFault::None);
    const auto stored = rows();
    ASSERT_EQ(stored.size(), 4u);
    for (size_t k = 0; k < stored.size(); ++k)
        expectListsEmpty(stored[k], "txtHisPreLst", "row " + std::to_string(k + 1));
    EXPECT_EQ(stored[3].text("txtHisLst"), "05 06 19 25 27 45 39 ");
    EXPECT_EQ(stored[3].at("L1AP"), 6);
}

TEST_F(Rebuild, AFileWithoutDrawsEmptiesTheHistoryOnlyWhenAllowed)
{
    const auto before = rows();
    // Only blank lines, so no draw: Refuse turns that into NoDraw without touching the rows, while
    // the default Empties clears the table.
    const auto empty = file("\r\n\r\n");
    EXPECT_EQ(rebuild(empty, draw::PreListMode::Unwritten, EmptyFile::Refuse).fault, RebuildFault::NoDraw);
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(rebuild(empty).fault, RebuildFault::None);
    EXPECT_TRUE(rows().empty());
}

TEST_F(Rebuild, EveryFailureLeavesEveryRowAsItWas)
{
    const auto before = rows();
    ASSERT_EQ(before.size(), 5u);

    // A refused line in the middle of the file.
    const RebuildResult refused = rebuild(file(kFourDraws + "1993005 03 07 13 18 19 31\r\n" + kFourDraws));
    // The fifth line has six numbers; the refusal names it by line number 5, counted from 1, and
    // the four good draws before it must not be stored either.
    EXPECT_EQ(refused.fault, RebuildFault::LineRefused);
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(refused.refused->lineNumber, 5);
    EXPECT_EQ(rows(), before);

    // A file that is not there.
    const RebuildResult missing = rebuild(folder.path() / "none.txt");
    EXPECT_EQ(missing.fault, RebuildFault::Unreadable);
    EXPECT_FALSE(missing.detail.empty());
    EXPECT_EQ(rows(), before);

    // A database that refuses the third row.
    store.db().exec("CREATE TRIGGER refuse BEFORE INSERT ON Lishi WHEN NEW.SQQH = 1993003 "
                    "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");
    // The trigger aborts the insert of issue 1993003 alone, so the store fails on one of the four
    // rows; the comparison after shows nothing of the rebuild stays, and the abort message reaches
    // detail.
    const RebuildResult rejected = rebuild(file(kFourDraws));
    EXPECT_EQ(rejected.fault, RebuildFault::StoreRefused);
    EXPECT_NE(rejected.detail.find("refused by the test"), std::string::npos) << rejected.detail;
    EXPECT_EQ(rows(), before);
}

// A long import tells how far it has come, and a cancel at any moment of it
// leaves every row as it was.
TEST_F(Rebuild, ProgressTellsBothStepsAndACancelLeavesEveryRowAsItWas)
{
    // 300 synthetic draws written as history lines, enough for cancels at the start, the middle
    // and the end.
    const auto path = file(historyLines(qudrim::testing::syntheticHistory(300, 9)));
    const auto before = rows();
    struct Heard {
        ProgressStep step;
        size_t done, total;
    };
    // Records every report and answers false, which the test expects to cancel, once the storing
    // step reports done equal to cancelAtRow.
    const auto rebuildHearing = [&](std::vector<Heard>& heard, std::optional<size_t> cancelAtRow) {
        return RebuildLishi(store, path, 2026001, draw::PreListMode::Unwritten, kBases, EmptyFile::Refuse,
                            [&](ProgressStep step, size_t done, size_t total) {
                                heard.push_back({step, done, total});
                                return !(step == ProgressStep::Storing && cancelAtRow && done == *cancelAtRow);
                            });
    };

    // Cancels before the first row, after one, half way and after all 300; the last report heard
    // carries done equal to cancelAt, so no report follows the refusal.
    for (size_t cancelAt : {0u, 1u, 150u, 300u}) {
        std::vector<Heard> heard;
        EXPECT_EQ(rebuildHearing(heard, cancelAt).fault, RebuildFault::Cancelled) << cancelAt;
        EXPECT_EQ(rows(), before) << cancelAt;
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back().done, cancelAt);
    }
    int calls = 0;
    // ++calls > 1 is false on the first call, the loading report, so this cancels before the
    // checking step is reached.
    const RebuildResult offAtOnce =
        RebuildLishi(store, path, 2026001, draw::PreListMode::Unwritten, kBases, EmptyFile::Refuse,
                     [&](ProgressStep, size_t, size_t) { return ++calls > 1; });
    EXPECT_EQ(offAtOnce.fault, RebuildFault::Cancelled);
    EXPECT_EQ(rows(), before);

    std::vector<Heard> heard;
    ASSERT_EQ(rebuildHearing(heard, std::nullopt).fault, RebuildFault::None);
    EXPECT_EQ(rows().size(), 300u);
    // The file is loaded at once, then checked, then stored row by row.
    ASSERT_EQ(heard.size(), 2u + 301u);
    EXPECT_EQ(heard[0].step, ProgressStep::Loading);
    EXPECT_EQ(heard[0].done, 0u);
    // The loading total is the file's size in bytes, reported once with done 0.
    EXPECT_EQ(heard[0].total, std::filesystem::file_size(path));
    EXPECT_EQ(heard[1].step, ProgressStep::Checking);
    EXPECT_EQ(heard[1].done, 0u);
    for (size_t k = 0; k <= 300; ++k) {
        EXPECT_EQ(heard[k + 2].step, ProgressStep::Storing);
        EXPECT_EQ(heard[k + 2].done, k);
        EXPECT_EQ(heard[k + 2].total, 300u);
    }
}

// Imports with the two-back lists unwritten, then rebuilds from a backup of those rows with them
// written: every number column and list must match, and each two-back list is the list of the row
// before, empty on row 1.
TEST_F(Rebuild, ItsOwnFullBackupGivesTheSameRowsWithTwoBackListsFilled)
{
    const auto draws = qudrim::testing::syntheticHistory(60, 5);
    const auto source = file("");
    writeHistoryFile(source, draws);
    ASSERT_EQ(rebuild(source, draw::PreListMode::Unwritten, EmptyFile::Refuse).fault, RebuildFault::None);
    const auto imported = rows();

    // The backup of the imported history, as a trim keeping every draw writes it.
    std::vector<draw::DrawInput> kept;
    const store::Snapshot stored = store.snapshot();
    // The stored issue fills both issue fields, and the seven numbers come from L[1] to L[7], so L
    // counts from 1.
    for (const DrawRow& r : stored.rows())
        kept.push_back({r.issue, r.issue, {r.L[1].A, r.L[2].A, r.L[3].A, r.L[4].A, r.L[5].A, r.L[6].A, r.L[7].A}});
    writeHistoryFile(folder.path() / kBackupFileName, kept);
    ASSERT_EQ(rebuild(folder.path() / kBackupFileName).fault, RebuildFault::None);
    const auto rebuilt = rows();

    ASSERT_EQ(rebuilt.size(), imported.size());
    for (size_t k = 0; k < rebuilt.size(); ++k) {
        EXPECT_EQ(rebuilt[k].ints, imported[k].ints) << "row " << k + 1;
        for (const char* suffix : testrows::kListSuffixes) {
            const std::string list = std::string("txtHisLst") + suffix;
            EXPECT_EQ(rebuilt[k].text(list), imported[k].text(list)) << "row " << k + 1;
            EXPECT_EQ(rebuilt[k].text(std::string("txtHisPreLst") + suffix), k == 0 ? "" : rebuilt[k - 1].text(list))
                << "row " << k + 1;
        }
    }
}

// Runs only where the real history file is present; it must give 4288 draws and the very rows the
// row builder stores when fed the same draws directly.
TEST_F(Rebuild, TheRealHistoryImportsWhole)
{
    if (!std::filesystem::exists(qudrim::testing::realHistoryFile()))
        GTEST_SKIP() << "no real history at " << qudrim::testing::realHistoryFile();
    const RebuildResult r =
        rebuild(qudrim::testing::realHistoryFile(), draw::PreListMode::Unwritten, EmptyFile::Refuse);
    ASSERT_EQ(r.fault, RebuildFault::None) << r.detail;
    EXPECT_EQ(r.draws, 4288u);

    // The same rows as the real history stored straight through the row builder.
    qudrim::testing::TempFolder other;
    store::HistoryStore direct(other.path());
    qudrim::testing::fillStore(direct, qudrim::testing::loadRealHistory(), kBases);
    EXPECT_TRUE(testrows::readLishi(store.db()) == testrows::readLishi(direct.db()));
}

}  // namespace
