// One history, two programs. A second window on the same program folder is
// refused and touches nothing, also while the first compacts and after its
// lock file was removed; a lock left by a killed program, and any leftover
// in the lock file's place, is taken over; a window removes no lock file
// but its own; another program that stores a draw during the window's
// compaction loses none; and every command settles the history first, so
// that it acts on the file as it is, and does nothing, saying so, when it
// cannot settle; a typed draw goes under the issue its window showed, or
// under none, saying so.
#include "app/history_holder.h"
#include "app/history_window.h"
#include "store/database.h"
#include "store/history_store.h"
#include "support/workbook_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSysInfo>

#include <functional>
#include <map>
#include <thread>

using namespace qudrim::testing;
namespace fs = std::filesystem;
using qudrim::store::CompactionStep;

namespace {

const QString kHistoryGrid = QStringLiteral("MSFlexGrid1");
const QString kHitsGrid = QStringLiteral("MSFlexGrid2");

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = e.is_regular_file() ? bytesOf(e.path()) : std::string("<folder>");
    return files;
}

std::string integrityOf(const fs::path& file)
{
    qudrim::store::Database db(file, qudrim::store::Database::Mode::OpenExisting);
    auto st = db.prepare("PRAGMA integrity_check");
    std::string result;
    while (st.step())
        result += st.columnText(0);
    return result;
}

std::vector<int32_t> issuesFrom(int first, int last)
{
    std::vector<int32_t> issues;
    for (int q = first; q <= last; ++q)
        issues.push_back(2013000 + q);
    return issues;
}

// Another program, on a thread of its own, as a plain SQLite program would:
// it opens the history and stores a draw under `issue`, giving up at once
// when the file is locked. True when its draw was committed.
bool storeElsewhere(const fs::path& file, int32_t issue)
{
    bool stored = false;
    std::string failure;
    std::thread([&] {
        try {
            qudrim::store::Database other(file, qudrim::store::Database::Mode::OpenExisting);
            other.setBusyTimeout(0);
            insertRowElsewhere(other, {issue, issue, {1, 2, 3, 4, 5, 6, 7}});
            stored = true;
        } catch (const qudrim::store::StoreError& e) {
            if (!e.busy())
                failure = e.what();
        }
    }).join();
    EXPECT_EQ(failure, "");
    return stored;
}

class TwoProgramsTest : public HistoryWindowTest {
protected:
    fs::path database() const { return folder.path() / "plenvox.mdb"; }
    QString databaseText() const { return QString::fromStdString(database().string()); }

    // What another window on the same program folder says: the history is
    // open in another window, and nothing else.
    void expectRefused(const ScriptedPrompter& p) const
    {
        ASSERT_EQ(p.warnings.size(), 1u);
        EXPECT_EQ(p.warnings[0].title, QStringLiteral("历史已经打开"));
        EXPECT_TRUE(p.warnings[0].text.contains(databaseText())) << p.warnings[0].text.toStdString();
        EXPECT_TRUE(p.warnings[0].text.contains(QStringLiteral("另一个窗口"))) << p.warnings[0].text.toStdString();
        EXPECT_TRUE(p.questions.empty());
        EXPECT_TRUE(p.fileDialogs.empty());
    }
    void clickDelete()
    {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("Command3")), Qt::LeftButton);
        QApplication::processEvents();
        settleHistory();
    }
    void doubleClick(const QString& grid)
    {
        QTest::mouseDClick(find<QTableView>(grid)->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QApplication::processEvents();
        settleHistory();
    }
    // Another program changing the history while the window is open.
    void elsewhere(const std::string& sql) const
    {
        qudrim::store::Database other(database(), qudrim::store::Database::Mode::OpenExisting);
        other.exec(sql);
    }
    // Position 1 against the previous draw; no event is handled after the
    // click, so the search's marks are still to be written.
    void searchWithoutIdling()
    {
        clickButton(find<QAbstractButton>(QStringLiteral("Check1_1")));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
        answerWithoutIdling();
    }
    std::vector<int64_t> marks() const
    {
        std::vector<int64_t> m;
        for (const auto& row : storedLishi())
            m.push_back(row.at("intTh"));
        return m;
    }
    QStringList hitIssues() const
    {
        QStringList issues;
        for (int r = 1; r < gridRows(kHitsGrid); ++r)
            issues << cell(kHitsGrid, r, 0);
        return issues;
    }
};

}  // namespace

// ------------------------------------------------------ one program per history

TEST_F(TwoProgramsTest, ASecondWindowIsRefusedAndTouchesNoFile)
{
    fillHistory(history2013());
    open();
    activate(window.get());
    // A draw typed and the window idle: the log and the settings hold something.
    box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
    typeDraw({11, 12, 13, 14, 15, 16, 17});
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const auto filesBefore = filesIn(folder.path());
    ASSERT_EQ(filesBefore.count("plenvox.mdb.lock"), 1u);
    const QString settingsFile = QSettings(QStringLiteral("REDARORO"), QStringLiteral("REDARORO")).fileName();
    const std::string settingsBefore = bytesOf(settingsFile.toStdString());

    ScriptedPrompter secondPrompter;
    auto second = std::make_unique<frmMain>(folderText(), qudrim::app::WindowOptions{.prompter = &secondPrompter});
    EXPECT_FALSE(second->holdsHistory());
    EXPECT_FALSE(databaseOpenIn(*second));
    expectRefused(secondPrompter);
    // The detail names the program that holds the history: this one.
    EXPECT_TRUE(secondPrompter.warnings[0].detail.contains(QString::number(QCoreApplication::applicationPid())))
        << secondPrompter.warnings[0].detail.toStdString();
    second.reset();
    // No database opened, no setting written, no log folded in.
    EXPECT_EQ(filesIn(folder.path()), filesBefore);
    EXPECT_EQ(bytesOf(settingsFile.toStdString()), settingsBefore);

    // The first window goes on as before.
    box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
    typeDraw({21, 22, 23, 24, 25, 26, 27});
    EXPECT_TRUE(prompter.warnings.empty());
    EXPECT_EQ(storedIssues(), issuesFrom(1, 22));

    // Closed, it leaves the history to the next window.
    window->close();
    settleHistory();
    ScriptedPrompter nextPrompter;
    frmMain next(folderText(), {.prompter = &nextPrompter});
    EXPECT_TRUE(next.holdsHistory());
    EXPECT_TRUE(nextPrompter.warnings.empty());
}

// A program killed while it held the history leaves its lock file behind;
// the next window takes it over, as its owner no longer runs.
TEST_F(TwoProgramsTest, ALockLeftByAKilledProgramIsTakenOver)
{
    fillHistory(history2013());
    HistoryHolder holder;
    ASSERT_TRUE(holder.start(folderText()));

    {
        // While the other program runs, the window is refused.
        ScriptedPrompter refusedPrompter;
        frmMain refused(folderText(), {.prompter = &refusedPrompter});
        EXPECT_FALSE(refused.holdsHistory());
        expectRefused(refusedPrompter);
        EXPECT_TRUE(refusedPrompter.warnings[0].detail.contains(QStringLiteral("qudrim_hold_history")))
            << refusedPrompter.warnings[0].detail.toStdString();
    }

    holder.kill();
    ASSERT_TRUE(fs::exists(folder.path() / "plenvox.mdb.lock"));
    open();
    EXPECT_TRUE(window->holdsHistory());
    EXPECT_TRUE(databaseOpen());
    EXPECT_TRUE(prompter.warnings.empty());
    EXPECT_EQ(listedIssues(), issuesFrom(1, 20));
}

// Whatever lies where the lock file goes, only a running program keeps the
// history from a window: with none, the window takes the history over
// without a word and writes its own note; while one runs (whatever became
// of its note), the window is refused and touches no file.
namespace {

struct Leftover {
    const char* name;
    // Puts the leftover at `note`; `otherPid` is a running program of
    // another program folder.
    std::function<void(const fs::path& note, qint64 otherPid)> put;
};

void PrintTo(const Leftover& l, std::ostream* os) { *os << l.name; }

void writeNote(const fs::path& note, const std::string& bytes)
{
    fs::remove(note);
    std::ofstream(note, std::ios::binary) << bytes;
}

std::string thisHost() { return QSysInfo::machineHostName().toStdString(); }

class LeftoverLockTest : public TwoProgramsTest, public ::testing::WithParamInterface<std::tuple<Leftover, bool>> {
protected:
    fs::path note() const { return folder.path() / "plenvox.mdb.lock"; }
};

}  // namespace

TEST_P(LeftoverLockTest, OnlyARunningHolderKeepsTheWindowOut)
{
    const auto& [leftover, holderRuns] = GetParam();
    fillHistory(history2013());
    TempFolder otherFolder;
    HistoryHolder other;
    ASSERT_TRUE(other.start(QString::fromStdString(otherFolder.path().string())));
    HistoryHolder holder;
    if (holderRuns) {
        ASSERT_TRUE(holder.start(folderText()));
    }
    leftover.put(note(), other.pid());
    const auto filesBefore = filesIn(folder.path());

    open();
    if (holderRuns) {
        EXPECT_FALSE(window->holdsHistory());
        EXPECT_FALSE(databaseOpen());
        expectRefused(prompter);
        window.reset();
        EXPECT_EQ(filesIn(folder.path()), filesBefore);
        return;
    }
    EXPECT_TRUE(window->holdsHistory());
    EXPECT_TRUE(databaseOpen());
    EXPECT_TRUE(prompter.warnings.empty());
    EXPECT_EQ(listedIssues(), issuesFrom(1, 20));
    // The lock is real: the next window is refused, and told who holds it
    // when a note could be put where the leftover was.
    ScriptedPrompter secondPrompter;
    frmMain second(folderText(), {.prompter = &secondPrompter});
    EXPECT_FALSE(second.holdsHistory());
    expectRefused(secondPrompter);
    const QString& detail = secondPrompter.warnings[0].detail;
    const QString named =
        fs::is_regular_file(note()) ? QString::number(QCoreApplication::applicationPid()) : databaseText();
    EXPECT_TRUE(detail.contains(named)) << detail.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, LeftoverLockTest,
    ::testing::Combine(
        ::testing::Values(
            // What a power cut right after the file was made leaves.
            Leftover{"Empty", [](const fs::path& n, qint64) { writeNote(n, ""); }},
            Leftover{"RandomBytes",
                     [](const fs::path& n, qint64) {
                         std::string bytes(200, '\0');
                         for (size_t i = 0; i < bytes.size(); ++i)
                             bytes[i] = static_cast<char>((i * 73 + 29) % 256);
                         writeNote(n, bytes);
                     }},
            Leftover{"PidNotANumber",
                     [](const fs::path& n, qint64) { writeNote(n, "4x2\nqudrim\n" + thisHost() + "\n"); }},
            // The program folder on a disk that was in another computer.
            Leftover{"AnotherComputer",
                     [](const fs::path& n, qint64 pid) {
                         writeNote(n, std::to_string(pid) + "\nqudrim\nanother-computer\n");
                     }},
            // A stale note whose process number now is the program of
            // another folder, running under the very name the note gives.
            Leftover{"PidOfAnotherRunningQudrim",
                     [](const fs::path& n, qint64 pid) {
                         writeNote(n, std::to_string(pid) + "\nqudrim_hold_history\n" + thisHost() + "\n");
                     }},
            Leftover{"Directory",
                     [](const fs::path& n, qint64) {
                         fs::remove(n);
                         fs::create_directory(n);
                     }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Leftover, bool>>& p) {
        return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "WhileAHolderRuns" : "");
    });

// A cleaner or a tidy user takes the lock file away while the window runs:
// a second window is still refused and writes nothing; the first goes on.
TEST_F(TwoProgramsTest, ARemovedLockFileLetsNoSecondWindowWrite)
{
    fillHistory(history2013());
    open();
    activate(window.get());
    ASSERT_TRUE(fs::remove(folder.path() / "plenvox.mdb.lock"));
    const auto filesBefore = filesIn(folder.path());

    ScriptedPrompter secondPrompter;
    auto second = std::make_unique<frmMain>(folderText(), qudrim::app::WindowOptions{.prompter = &secondPrompter});
    EXPECT_FALSE(second->holdsHistory());
    EXPECT_FALSE(databaseOpenIn(*second));
    expectRefused(secondPrompter);
    second.reset();
    EXPECT_EQ(filesIn(folder.path()), filesBefore);

    box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
    typeDraw({11, 12, 13, 14, 15, 16, 17});
    EXPECT_TRUE(prompter.warnings.empty());
    EXPECT_EQ(storedIssues(), issuesFrom(1, 21));

    // Closed, the window leaves the history to the next one.
    window.reset();
    ScriptedPrompter nextPrompter;
    frmMain next(folderText(), {.prompter = &nextPrompter});
    EXPECT_TRUE(next.holdsHistory());
    EXPECT_TRUE(nextPrompter.warnings.empty());
}

// Closing, a window takes away its own lock file, and never one it does
// not hold: a file put in its place since stays byte for byte.
TEST_F(TwoProgramsTest, AWindowNeverRemovesALockFileItDoesNotHold)
{
    const fs::path note = folder.path() / "plenvox.mdb.lock";
    fillHistory(history2013());
    open();
    ASSERT_TRUE(fs::exists(note));
    window->close();
    settleHistory();
    window.reset();
    EXPECT_FALSE(fs::exists(note));

    open();
    const std::string othersNote = "4242\nqudrim\nanother-computer\n";
    writeNote(note, othersNote);
    window->close();
    settleHistory();
    window.reset();
    ASSERT_TRUE(fs::exists(note));
    EXPECT_EQ(bytesOf(note), othersNote);
}

// The moment the issue found: a second window started while "删除最后历史"
// compacts, and a plain SQLite program storing a draw then. The window is
// refused; the draw is refused at once rather than lost.
TEST_F(TwoProgramsTest, ASecondWindowStartedDuringACompactionIsRefused)
{
    fillHistory(history2013());
    ScriptedPrompter secondPrompter;
    std::unique_ptr<frmMain> second;
    bool storedElsewhere = true;
    windowOptions.compactionPause = [&](CompactionStep at) {
        if (at != CompactionStep::Compacting)
            return;
        second = std::make_unique<frmMain>(folderText(), qudrim::app::WindowOptions{.prompter = &secondPrompter});
        storedElsewhere = storeElsewhere(database(), 2013020);
    };
    open();
    activate(window.get());
    clickDelete();

    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->holdsHistory());
    expectRefused(secondPrompter);
    second.reset();
    EXPECT_FALSE(storedElsewhere);
    EXPECT_TRUE(prompter.warnings.empty());
    EXPECT_EQ(storedIssues(), issuesFrom(1, 19));
    EXPECT_EQ(listedIssues(), issuesFrom(1, 19));
    EXPECT_EQ(integrityOf(database()), "ok");
}

// Another program storing a draw at each step of the window's compaction:
// the draw it was told it stored is in the file, the window shows it and
// offers the issue after it, and the file is whole.
class CompactionElsewhereTest : public TwoProgramsTest, public ::testing::WithParamInterface<CompactionStep> {};

TEST_P(CompactionElsewhereTest, NoDrawIsLostAndTheWindowFollowsTheFile)
{
    const CompactionStep step = GetParam();
    fillHistory(history2013());
    bool stored = false;
    windowOptions.compactionPause = [&](CompactionStep at) {
        if (at == step)
            stored = storeElsewhere(database(), 2013021);
    };
    open();
    activate(window.get());
    clickDelete();

    // Only the compaction's own VACUUM holds the write lock.
    EXPECT_EQ(stored, step != CompactionStep::Compacting);
    std::vector<int32_t> expected = issuesFrom(1, 19);
    if (stored)
        expected.push_back(2013021);
    EXPECT_EQ(storedIssues(), expected);
    EXPECT_EQ(listedIssues(), expected);
    EXPECT_EQ(text("Text1"), QString::number(expected.back() + 1));
    EXPECT_EQ(integrityOf(database()), "ok");
    EXPECT_TRUE(prompter.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, CompactionElsewhereTest,
                         ::testing::Values(CompactionStep::CopyWritten, CompactionStep::Compacting,
                                           CompactionStep::Compacted),
                         [](const ::testing::TestParamInfo<CompactionStep>& p) {
                             switch (p.param) {
                             case CompactionStep::CopyWritten: return std::string("CopyWritten");
                             case CompactionStep::Compacting: return std::string("Compacting");
                             case CompactionStep::Compacted: return std::string("Compacted");
                             }
                             return std::string("Unknown");
                         });

// ------------------------------------------------- every command settles first

// Another program deletes the newest draw; the window has not heard of it
// when the history list is double-clicked. The export settles first and
// writes the draws the file holds: 4,287 of the real history's 4,288.
class DoubleClickAfterAnotherProgramTest : public TwoProgramsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DoubleClickAfterAnotherProgramTest, ExportsTheHistoryAsTheFileHoldsIt)
{
    const bool real = GetParam();
    const std::vector<qudrim::draw::DrawInput> draws = real ? loadRealHistory() : history2013();
    if (draws.empty())
        GTEST_SKIP() << "no real history in the shared data folder";
    fillHistory(draws);
    open();
    activate(window.get());
    ASSERT_EQ(gridRows(kHistoryGrid), static_cast<int>(draws.size()) + 1);
    elsewhere("DELETE FROM Lishi WHERE SQQH = (SELECT MAX(SQQH) FROM Lishi)");

    doubleClick(kHistoryGrid);

    const ReadWorkbook book = readWorkbook(folder.path() / "lishi.xlsx");
    // The header row and one row a draw still stored.
    EXPECT_EQ(book.rowCount(), static_cast<int>(draws.size()));
    ASSERT_NE(book.at(book.rowCount(), 1), nullptr);
    EXPECT_EQ(book.at(book.rowCount(), 1)->number, draws[draws.size() - 2].issue);
    EXPECT_EQ(gridRows(kHistoryGrid), static_cast<int>(draws.size()));
    EXPECT_EQ(text("Text1"), QString::number(draws[draws.size() - 2].issue + 1));
    EXPECT_TRUE(prompter.warnings.empty());
}

INSTANTIATE_TEST_SUITE_P(Histories, DoubleClickAfterAnotherProgramTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "RealHistory" : "History2013");
                         });

// A typed draw goes under the issue the window showed while it was typed,
// or under none: when another program changed the history meanwhile, the
// message names the issue shown and the one the history now expects, the
// boxes keep the numbers and nothing is stored; typing the special number
// again stores them under the issue shown then, after the last draw the
// file holds.
struct ChangeElsewhere {
    const char* name;
    std::function<void(qudrim::store::Database&)> change;
    int lastStored;  // the draw of 2013 the file ends with afterwards
};

void PrintTo(const ChangeElsewhere& c, std::ostream* os) { *os << c.name; }

class TypedDrawAfterAnotherProgramTest : public TwoProgramsTest, public ::testing::WithParamInterface<ChangeElsewhere> {
protected:
    QStringList boxTexts() const
    {
        QStringList texts;
        for (int k = 1; k <= 7; ++k)
            texts << find<QLineEdit>(QStringLiteral("MaskEdBox1_%1").arg(k))->text();
        return texts;
    }
};

TEST_P(TypedDrawAfterAnotherProgramTest, IsStoredUnderTheIssueShownOrNone)
{
    const ChangeElsewhere& c = GetParam();
    fillHistory(history2013());
    open();
    activate(window.get());
    ASSERT_EQ(text("Text1"), QStringLiteral("2013021"));
    {
        qudrim::store::Database other(database(), qudrim::store::Database::Mode::OpenExisting);
        c.change(other);
    }
    const QString expected = QString::number(2013000 + c.lastStored + 1);

    box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
    typeDraw({11, 12, 13, 14, 15, 16, 17});

    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("期号已经改变"));
    const QString& t = prompter.warnings[0].text;
    EXPECT_TRUE(t.contains(QStringLiteral("第 2013021 期"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("第 %1 期").arg(expected))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("输入框中的号码保持不变"))) << t.toStdString();
    EXPECT_EQ(storedIssues(), issuesFrom(1, c.lastStored));
    EXPECT_EQ(listedIssues(), issuesFrom(1, c.lastStored));
    EXPECT_EQ(text("Text1"), expected);
    EXPECT_EQ(boxTexts(),
              QStringList({QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
                           QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17")}));
    EXPECT_EQ(QApplication::focusWidget(), box("MaskEdBox1_7"));
    const auto lastBefore = storedLishi().back();

    // The special number typed again: stored under the issue shown now,
    // describing the last draw the file holds.
    typeDraw({17});
    EXPECT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(storedIssues(), issuesFrom(1, c.lastStored + 1));
    EXPECT_EQ(listedIssues(), issuesFrom(1, c.lastStored + 1));
    const auto rows = storedLishi();
    for (int i = 1; i <= 7; ++i) {
        const std::string position = "L" + std::to_string(i) + "A";
        EXPECT_EQ(rows.back().at(position), 10 + i) << i;
        EXPECT_EQ(rows.back().at(position + "S"), lastBefore.at(position)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TypedDrawAfterAnotherProgramTest,
    ::testing::Values(
        // The issue's case: another program stores the very draw the user is
        // typing, under the issue the window shows; it is not stored again
        // under the next one without a word.
        ChangeElsewhere{"AnotherProgramStoredTheDraw",
                        [](qudrim::store::Database& db) {
                            insertRowElsewhere(db, {2013021, 2013021, {11, 12, 13, 14, 15, 16, 17}});
                        },
                        21},
        ChangeElsewhere{"AnotherProgramTrimmedThreeDraws",
                        [](qudrim::store::Database& db) { db.exec("DELETE FROM Lishi WHERE SQQH > 2013017"); }, 17}),
    [](const ::testing::TestParamInfo<ChangeElsewhere>& p) { return std::string(p.param.name); });

// A search shown, another program deleting a draw it found, then a double
// click on the matching draws: the search is run again on the file as it is
// and the workbook holds that result.
TEST_F(TwoProgramsTest, TheHitsExportedAfterAnotherProgramsWriteAreTheSearchRedone)
{
    fillHistory(history2013());
    open();
    activate(window.get());
    searchWithoutIdling();
    const QStringList shown = hitIssues();
    ASSERT_FALSE(shown.isEmpty());
    elsewhere("DELETE FROM Lishi WHERE SQQH = " + shown.front().toStdString());

    doubleClick(kHitsGrid);

    const QStringList redone = hitIssues();
    EXPECT_FALSE(redone.contains(shown.front()));
    const ReadWorkbook book = readWorkbook(folder.path() / "Jiansuo.xlsx");
    ASSERT_EQ(book.rowCount(), redone.size() + 1);
    for (int r = 0; r < redone.size(); ++r) {
        ASSERT_NE(book.at(r + 2, 1), nullptr);
        EXPECT_EQ(book.at(r + 2, 1)->number, redone[r].toDouble()) << r;
    }
    EXPECT_TRUE(prompter.warnings.empty());
}

// When the history cannot settle (here: the last search's marks cannot be
// written), every command says so and does nothing: it asks nothing, opens
// no dialog, writes no file, stores and deletes nothing.
class RefusedCommandTest;

struct GuardedCommand {
    const char* name;
    std::function<void(RefusedCommandTest&)> run;
};

void PrintTo(const GuardedCommand& c, std::ostream* os) { *os << c.name; }

class RefusedCommandTest : public TwoProgramsTest, public ::testing::WithParamInterface<GuardedCommand> {
public:
    void click(const char* button)
    {
        QTest::mouseClick(find<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
        settleHistory();
    }
    void trigger(const char* entry)
    {
        find<QAction>(QString::fromLatin1(entry))->trigger();
        settleHistory();
    }
    void doubleClickGrid(const char* grid) { doubleClick(QString::fromLatin1(grid)); }
    // Two digits a box, no event handled in between: the window has not
    // been idle since the search.
    void typeADraw()
    {
        box("MaskEdBox1_1")->setFocus(Qt::OtherFocusReason);
        for (const char* digits : {"01", "02", "03", "04", "05", "06", "07"})
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(digits));
        settleHistory();
    }
    // The program folder's files but the database's own, whose log may hold
    // the refused write.
    std::map<std::string, std::string> filesButTheDatabase() const
    {
        auto files = filesIn(folder.path());
        for (const char* own : {"plenvox.mdb", "plenvox.mdb-wal", "plenvox.mdb-shm"})
            files.erase(own);
        return files;
    }
};

TEST_P(RefusedCommandTest, SaysSoAndDoesNothing)
{
    fillHistory(history2013());
    open();
    activate(window.get());
    // Another program refuses the tally the search's marks come with.
    elsewhere("CREATE TRIGGER refuse_tally BEFORE INSERT ON Carcu BEGIN SELECT RAISE(ABORT, 'refused'); END");
    searchWithoutIdling();
    ASSERT_GT(gridRows(kHitsGrid), 1);
    const auto before = storedLishi();
    const auto filesBefore = filesButTheDatabase();
    prompter.answers = {QStringLiteral("1"), QStringLiteral("1")};
    prompter.replies = {true, true};
    prompter.files = {QStringLiteral("/nonexistent/history.txt")};

    GetParam().run(*this);
    QApplication::processEvents();

    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("命令没有执行"));
    EXPECT_TRUE(prompter.warnings[0].text.contains(QStringLiteral("这个命令没有执行")));
    EXPECT_TRUE(prompter.warnings[0].text.contains(databaseText()));
    EXPECT_TRUE(prompter.warnings[0].detail.contains(QStringLiteral("refused")))
        << prompter.warnings[0].detail.toStdString();
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(prompter.fileDialogs.empty());
    EXPECT_TRUE(prompter.opened.empty());
    EXPECT_FALSE(find<QMenu>(QStringLiteral("mnuSetup"))->isVisible());
    EXPECT_EQ(storedLishi(), before);
    EXPECT_EQ(filesButTheDatabase(), filesBefore);
    EXPECT_EQ(codeBases(), (qudrim::CodeBases{1, 1, 1}));
    EXPECT_FALSE(find<QAction>(QStringLiteral("mnuSxcs_0"))->isChecked());
    EXPECT_TRUE(find<QAction>(QStringLiteral("mnuSxcs_1"))->isChecked());
    // The search's result is gone with its marks.
    EXPECT_EQ(gridRows(kHitsGrid), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedCommandTest,
    ::testing::Values(
        GuardedCommand{"Search", [](RefusedCommandTest& test) { test.click("Command1"); }},
        GuardedCommand{"CombinationSearch", [](RefusedCommandTest& test) { test.click("Command2"); }},
        GuardedCommand{"Import", [](RefusedCommandTest& test) { test.click("cmdRdLst"); }},
        GuardedCommand{"OnlineUpdate", [](RefusedCommandTest& test) { test.click("Command21"); }},
        GuardedCommand{"DeleteLast", [](RefusedCommandTest& test) { test.click("Command3"); }},
        GuardedCommand{"TextExport", [](RefusedCommandTest& test) { test.click("Command4"); }},
        GuardedCommand{"SettingsButton", [](RefusedCommandTest& test) { test.click("Command9"); }},
        GuardedCommand{"YearsKept", [](RefusedCommandTest& test) { test.trigger("mnuSetDay"); }},
        GuardedCommand{"ZodiacBase", [](RefusedCommandTest& test) { test.trigger("mnuSxcs_0"); }},
        GuardedCommand{"HelpPage", [](RefusedCommandTest& test) { test.trigger("mnuDescrb"); }},
        GuardedCommand{"MenuExport", [](RefusedCommandTest& test) { test.trigger("mnuDcls"); }},
        GuardedCommand{"MenuDeleteLast", [](RefusedCommandTest& test) { test.trigger("mnuErase"); }},
        GuardedCommand{"Clear", [](RefusedCommandTest& test) { test.trigger("mnuClear"); }},
        GuardedCommand{"TrimToAnIssue", [](RefusedCommandTest& test) { test.trigger("mnuDlzd"); }},
        GuardedCommand{"TrimTheLast", [](RefusedCommandTest& test) { test.trigger("mnuEszhzd"); }},
        GuardedCommand{"HistoryListDoubleClick", [](RefusedCommandTest& test) { test.doubleClickGrid("MSFlexGrid1"); }},
        GuardedCommand{"HitsDoubleClick", [](RefusedCommandTest& test) { test.doubleClickGrid("MSFlexGrid2"); }},
        GuardedCommand{"TallyDoubleClick", [](RefusedCommandTest& test) { test.doubleClickGrid("MSFlexGrid3"); }},
        GuardedCommand{"TypedDraw", [](RefusedCommandTest& test) { test.typeADraw(); }}),
    [](const ::testing::TestParamInfo<GuardedCommand>& p) { return std::string(p.param.name); });

// Another program holding the database with a write of its own: the double
// click waits for it (the database's lock timeout), then says so and
// exports nothing; once the program lets go, the same double click exports.
TEST_F(TwoProgramsTest, ACommandWhileAnotherProgramHoldsTheDatabaseWaitsThenSaysSo)
{
    fillHistory(history2013());
    open();
    activate(window.get());
    searchWithoutIdling();
    qudrim::store::Database other(database(), qudrim::store::Database::Mode::OpenExisting);
    other.exec("BEGIN IMMEDIATE");
    doubleClick(kHistoryGrid);
    other.exec("ROLLBACK");

    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("命令没有执行"));
    EXPECT_TRUE(prompter.warnings[0].detail.contains(QStringLiteral("locked")))
        << prompter.warnings[0].detail.toStdString();
    EXPECT_FALSE(fs::exists(folder.path() / "lishi.xlsx"));

    doubleClick(kHistoryGrid);
    EXPECT_EQ(prompter.warnings.size(), 1u);
    EXPECT_TRUE(fs::exists(folder.path() / "lishi.xlsx"));
}

// ---------------------------------------------------------------- closing

// Closing right after a search writes its marks; under another program's
// lock it waits for it, then says that the marks could not be written.
TEST_F(TwoProgramsTest, MarksThatCannotBeWrittenAtClosingAreTold)
{
    fillHistory(history2013());
    windowOptions.lockWaitAtClosingMs = 50;
    open();
    activate(window.get());
    const auto unmarked = marks();
    searchWithoutIdling();
    ASSERT_GT(gridRows(kHitsGrid), 1);
    {
        qudrim::store::Database other(database(), qudrim::store::Database::Mode::OpenExisting);
        other.exec("BEGIN IMMEDIATE");
        window->close();
        settleHistory();
        other.exec("ROLLBACK");
    }
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_EQ(prompter.warnings[0].title, QStringLiteral("检索结果没有保存"));
    EXPECT_TRUE(prompter.warnings[0].text.contains(databaseText()));
    EXPECT_TRUE(prompter.warnings[0].detail.contains(QStringLiteral("locked")))
        << prompter.warnings[0].detail.toStdString();
    EXPECT_EQ(marks(), unmarked);
    EXPECT_EQ(storedIssues(), issuesFrom(1, 20));
    window.reset();
    EXPECT_EQ(prompter.warnings.size(), 1u);

    // Without the lock the same search's marks are in the file after closing.
    open();
    activate(window.get());
    searchWithoutIdling();
    window->close();
    settleHistory();
    EXPECT_EQ(prompter.warnings.size(), 1u);
    EXPECT_NE(marks(), unmarked);
}
