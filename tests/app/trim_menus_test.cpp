// "删除到选定期" and "删除最后指定数量期历史": the answers they take and refuse,
// the history rebuilt from "lsbf.txt", the question before leaving no draw,
// and a backup file that cannot be written.
#include "app/history_window.h"
#include "store/database.h"

#include <QPushButton>

#include <fstream>
#include <memory>
#include <sstream>

using namespace qudrim::testing;

namespace {

// Shared title of both input boxes and of the warnings that stop a trim before anything changes.
const QString kTitle = QStringLiteral("删除期数");
// The test expects this prompt followed by " [2013020]", the last stored issue offered as the
// default answer.
const QString kToIssuePrompt = QStringLiteral("请输入需要删除到的期数，例如‘2014016’");
// The test expects this prompt followed by " [1]" as the default count.
const QString kCountPrompt =
    QStringLiteral("请输入需要删除最后多少期历史号码（例如输入3，那么就将删除最后的3期历史号码）");

// One row of the answer table: which menu entry runs, what is typed into its box, how "确认清空" is
// answered, and what must follow.
struct TrimCase {
    const char* name;
    const char* entry;              // mnuDlzd or mnuEszhzd
    QString answer;                 // typed into the input box; empty = Cancel
    std::deque<bool> clearReplies;  // answers to "确认清空"
    int kept;                       // draws left of 2013001..2013020; -1: unchanged
    bool inputError;
    bool asksToClear;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.name; }

// Each test starts from the history that history2013() gives, stored before the window opens, so
// the next issue shown is 2013021.
class TrimTest : public HistoryWindowTest, public ::testing::WithParamInterface<TrimCase> {
protected:
    void SetUp() override
    {
        HistoryWindowTest::SetUp();
        fillHistory(history2013());
    }
    // The trim writes the kept draws to this file in the program folder before rebuilding the
    // history from it.
    std::filesystem::path backup() const { return folder.path() / "lsbf.txt"; }
    // Read in binary so the "\r\n" line ends are compared exactly as written.
    std::string backupText() const
    {
        std::ifstream in(backup(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_P(TrimTest, KeepsTheDrawsTheAnswerLeaves)
{
    const TrimCase& c = GetParam();
    open();
    const auto before = storedLishi();
    // The answers are queued before the entry is triggered; the prompter hands them out in order
    // as the window asks.
    prompter.answers = {c.answer};
    prompter.replies = c.clearReplies;
    find<QAction>(QString::fromLatin1(c.entry))->trigger();
    settleHistory();

    // The input box, with its prompt and the default answer.
    ASSERT_GE(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0].title, kTitle);
    EXPECT_EQ(prompter.questions[0].text,
              QString::fromLatin1(c.entry) == QStringLiteral("mnuDlzd") ? kToIssuePrompt + QStringLiteral(" [2013020]")
                                                                        : kCountPrompt + QStringLiteral(" [1]"));
    // The "确认清空" question comes only when the answer would leave no draw, e.g. issue 2012100 below
    // the first, or count 25 of 20.
    EXPECT_EQ(prompter.questions.size(), c.asksToClear ? 2u : 1u);
    if (c.asksToClear) {
        EXPECT_EQ(prompter.questions[1].title, QStringLiteral("确认清空"));
        EXPECT_EQ(prompter.questions[1].text, QStringLiteral("确定要清空所有的历史号码吗？"));
    }
    ASSERT_EQ(prompter.warnings.size(), c.inputError ? 1u : 0u);
    if (c.inputError) {
        EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("输入有误"));
    }

    // A refused or cancelled answer leaves the rows as they were, writes no backup and keeps
    // 2013021 as the next issue.
    if (c.kept < 0) {
        EXPECT_EQ(storedLishi(), before);
        EXPECT_FALSE(std::filesystem::exists(backup()));
        EXPECT_EQ(text("Text1"), QStringLiteral("2013021"));
        return;
    }
    // Builds the expected backup: one PrintHisLine per kept draw, each ended by "\r\n"; for
    // "ToAnIssue" that is 2013001 through 2013012.
    const auto stored = history2013();
    std::vector<int32_t> kept;
    std::string lines;
    for (int q = 1; q <= c.kept; ++q) {
        kept.push_back(2013000 + q);
        const auto& n = stored[static_cast<size_t>(q - 1)].numbers;
        lines += qudrim::history::PrintHisLine(2013000 + q, n) + "\r\n";
    }
    EXPECT_EQ(storedIssues(), kept);
    EXPECT_EQ(listedIssues(), kept);
    EXPECT_EQ(backupText(), lines);
    // Compacted after the rebuild: the compacted copy stays beside the file.
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "plenvoxTmp.mdb"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // With draws kept, the window shows the issue after the last kept one; for "LastThree", 17
    // kept: Text1 2013018, Text3_1 2013017, and Text2_1..7 the numbers of stored[16].
    if (c.kept > 0) {
        EXPECT_EQ(text("Text1"), QString::number(2013001 + c.kept));
        EXPECT_EQ(text("Text3_1"), QString::number(2013000 + c.kept));
        const auto& last = stored[static_cast<size_t>(c.kept - 1)].numbers;
        for (size_t i = 1; i <= 7; ++i)
            EXPECT_EQ(find<QLineEdit>(QStringLiteral("Text2_%1").arg(i))->text(), QString::number(last[i - 1])) << i;
    }
    // Rebuilt: from row 3 on each row carries the lists the row before received.
    const auto rows = storedLishi();
    // Rows 0 and 1 carry empty previous lists; row k from 2 on must hold row k-1's lists, so row 2
    // takes row 1's.
    for (size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].text("txtHisPreLst"), k < 2 ? "" : rows[k - 1].text("txtHisLst")) << k;
        EXPECT_EQ(rows[k].text("txtHisPreLstSx"), k < 2 ? "" : rows[k - 1].text("txtHisLstSx")) << k;
    }
}

// Worked outcomes: " 2013012 " keeps 12 with its spaces ignored, full-width digits count like
// plain ones, 2099001 keeps all 20; "0" and "-2" change nothing and warn of nothing, while letters
// or a fraction raise "输入有误".
INSTANTIATE_TEST_SUITE_P(
    Answers, TrimTest,
    ::testing::Values(
        TrimCase{"ToTheLastIssue", "mnuDlzd", QStringLiteral("2013020"), {}, 20, false, false},
        TrimCase{"ToAnIssue", "mnuDlzd", QStringLiteral(" 2013012 "), {}, 12, false, false},
        TrimCase{"AboveTheLast", "mnuDlzd", QStringLiteral("2099001"), {}, 20, false, false},
        TrimCase{"FullWidthDigits", "mnuDlzd", QStringLiteral("２０１３０１５"), {}, 15, false, false},
        TrimCase{"BelowTheFirstCancelled", "mnuDlzd", QStringLiteral("2012100"), {false}, -1, false, true},
        TrimCase{"BelowTheFirstConfirmed", "mnuDlzd", QStringLiteral("2012100"), {true}, 0, false, true},
        TrimCase{"IssueNotANumber", "mnuDlzd", QStringLiteral("2013年"), {}, -1, true, false},
        TrimCase{"IssueFraction", "mnuDlzd", QStringLiteral("2013010.5"), {}, -1, true, false},
        TrimCase{"IssueCancelled", "mnuDlzd", QString(), {}, -1, false, false},
        TrimCase{"IssueZero", "mnuDlzd", QStringLiteral("0"), {}, -1, false, false},
        TrimCase{"LastThree", "mnuEszhzd", QStringLiteral("3"), {}, 17, false, false},
        TrimCase{"LastOne", "mnuEszhzd", QStringLiteral("1"), {}, 19, false, false},
        TrimCase{"AllCancelled", "mnuEszhzd", QStringLiteral("20"), {false}, -1, false, true},
        TrimCase{"MoreThanAllConfirmed", "mnuEszhzd", QStringLiteral("25"), {true}, 0, false, true},
        TrimCase{"CountNotANumber", "mnuEszhzd", QStringLiteral("three"), {}, -1, true, false},
        TrimCase{"CountCancelled", "mnuEszhzd", QString(), {}, -1, false, false},
        TrimCase{"CountNegative", "mnuEszhzd", QStringLiteral("-2"), {}, -1, false, false}),
    [](const ::testing::TestParamInfo<TrimCase>& p) { return p.param.name; });

using TrimWindowTest = TrimTest;

// Removing the last 2 of 20 keeps 18 draws, so the next typed draw must be stored as 2013019 and
// count as the 19th row.
TEST_F(TrimWindowTest, TheHistoryMenuTrimsAndTheNextDrawContinuesTheKeptHistory)
{
    open();
    activate(window.get());
    prompter.answers = {QStringLiteral("2")};
    chooseFromHistoryMenu("mnuEszhzd");
    ASSERT_EQ(storedIssues().size(), 18u);
    EXPECT_EQ(text("Text1"), QStringLiteral("2013019"));

    box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
    typeDraw({1, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(prompter.warnings.empty());
    const auto rows = storedLishi();
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows.back().at("SQQH"), 2013019);
    // Its copies describe the last kept draw and the one before it.
    for (const char* col : {"L1A", "L7A", "D3B", "L5H"}) {
        EXPECT_EQ(rows.back().at(std::string(col) + "S"), rows[17].at(col)) << col;
        EXPECT_EQ(rows.back().at(std::string(col) + "P"), rows[16].at(col)) << col;
    }
    // The new row's list is PrintHisLine of the 18th draw's numbers with its first two characters
    // dropped.
    EXPECT_EQ(rows.back().text("txtHisLst"), qudrim::history::PrintHisLine(0, history2013()[17].numbers).substr(2));
}

// A directory standing where lsbf.txt goes makes the backup unwritable; the trim must stop before
// touching the rows or compacting.
TEST_F(TrimWindowTest, ABackupFileThatCannotBeWrittenStopsTheTrim)
{
    // A folder in the way of "lsbf.txt".
    std::filesystem::create_directories(backup() / "in-the-way");
    open();
    const auto before = storedLishi();
    prompter.answers = {QStringLiteral("3")};
    find<QAction>(QStringLiteral("mnuEszhzd"))->trigger();
    settleHistory();
    EXPECT_EQ(storedLishi(), before);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "plenvoxTmp.mdb"));
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, kTitle);
    EXPECT_TRUE(prompter.warnings[0].text.contains(QStringLiteral("lsbf.txt 无法写入，历史号码没有改动")))
        << prompter.warnings[0].text.toStdString();
    EXPECT_FALSE(prompter.warnings[0].detail.isEmpty());
}

// The store is rebuilt with a six-digit issue first; trimming the last one would keep it, and the
// warning names it.
TEST_F(TrimWindowTest, AnIssueOfOtherThanSevenDigitsStopsTheTrim)
{
    // 123456 would come back from the file with its numbers shifted.
    std::vector<qudrim::draw::DrawInput> draws = history2013();
    draws.insert(draws.begin(), qudrim::draw::DrawInput{123456, 123456, {1, 2, 3, 4, 5, 6, 7}});
    // The database and its log files are removed so that fillHistory builds a new store holding
    // the extra draw.
    for (const char* file : {"plenvox.mdb", "plenvox.mdb-wal", "plenvox.mdb-shm"})
        std::filesystem::remove(folder.path() / file);
    fillHistory(draws);
    open();
    const auto before = storedLishi();
    prompter.answers = {QStringLiteral("1")};
    find<QAction>(QStringLiteral("mnuEszhzd"))->trigger();
    settleHistory();
    EXPECT_EQ(storedLishi(), before);
    EXPECT_FALSE(std::filesystem::exists(backup()));
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_TRUE(prompter.warnings[0].text.contains(QStringLiteral("第 123456 期")));
}

// The rebuild is kept when the compaction after it fails: the history holds
// the kept draws, the window shows them, the user learns that only the file
// kept its size, and the database is open for the next draw.
TEST_F(TrimWindowTest, ACompactionThatFailsAfterTheRebuildKeepsTheTrimmedHistory)
{
    open();
    activate(window.get());
    // A folder in the way of the compacted copy, which cannot be removed.
    std::filesystem::create_directories(folder.path() / "plenvoxTmp.mdb" / "in-the-way");
    std::ofstream(folder.path() / "plenvoxTmp.mdb" / "in-the-way" / "file") << "x";
    prompter.answers = {QStringLiteral("3")};
    find<QAction>(QStringLiteral("mnuEszhzd"))->trigger();
    settleHistory();

    // Only the compaction warning is expected; the rebuild already kept 17 of 20 draws, so the
    // next issue is 2013018.
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("压缩数据库"));
    EXPECT_TRUE(prompter.warnings[0].text.contains(QStringLiteral("没有能够压缩")))
        << prompter.warnings[0].text.toStdString();
    EXPECT_FALSE(prompter.warnings[0].detail.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    std::vector<int32_t> kept;
    for (int q = 1; q <= 17; ++q)
        kept.push_back(2013000 + q);
    EXPECT_EQ(storedIssues(), kept);
    EXPECT_EQ(listedIssues(), kept);
    EXPECT_EQ(text("Text1"), QStringLiteral("2013018"));
    const auto rows = storedLishi();
    // Rows.back() is row 16, so its previous list must equal row 15's list, as after any rebuild.
    EXPECT_EQ(rows.back().text("txtHisPreLst"), rows[15].text("txtHisLst"));

    // The database must still accept a draw: the warning count stays at 1 and the new row's L1AS
    // copies the last kept row's L1A.
    box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
    typeDraw({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(prompter.warnings.size(), 1u) << prompter.warnings.back().text.toStdString();
    ASSERT_EQ(storedIssues().size(), 18u);
    EXPECT_EQ(storedLishi().back().at("L1AS"), rows.back().at("L1A"));
}

}  // namespace

namespace {

// An imported line "0000000 ..." followed by a line without an issue gives a
// draw with issue 1; its backup line would come back under the issue after
// the next one, so trimming to keep it changes nothing and says why.
TEST_F(HistoryWindowTest, TrimmingToADrawOfIssueOneChangesNothing)
{
    // Per the comment above, the issue 0000000 line followed by a line with no issue gives one
    // stored draw of issue 1, with 2 as the next issue shown.
    const auto file = writeFile("import.txt", "0000000 01 02 03 04 05 06 07\r\n08 09 10 11 12 13 14\r\n");
    open();
    prompter.replies = {true};
    prompter.files = {qpath(file)};
    QTest::mouseClick(find<QPushButton>(QStringLiteral("cmdRdLst")), Qt::LeftButton);
    QApplication::processEvents();
    settleHistory();
    ASSERT_EQ(storedIssues(), std::vector<int32_t>{1});
    EXPECT_EQ(text("Text1"), QStringLiteral("2"));
    const auto before = storedLishi();

    // Trimming to issue 1 would keep that draw; the trim stops, writes no lsbf.txt and names 第 1
    // 期.
    prompter.answers = {QStringLiteral("1")};
    find<QAction>(QStringLiteral("mnuDlzd"))->trigger();
    settleHistory();

    EXPECT_EQ(storedLishi(), before);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "lsbf.txt"));
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, kTitle);
    EXPECT_TRUE(prompter.warnings[0].text.contains(QStringLiteral("第 1 期的期号不是七位数字")))
        << prompter.warnings[0].text.toStdString();
}

}  // namespace
