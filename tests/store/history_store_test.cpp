// The history database file: creating it, refusing files that are not a
// history, the ordered read view, emptying the history and compaction.
#include "draw/attributes.h"
#include "draw/row_builder.h"
#include "store/damaged_files.h"
#include "store/history_store.h"
#include "store/lishi_rows.h"
#include "store/schema.h"
#include "support/history_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>

using namespace qudrim;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes so tests can compare it before and after an open and catch any
// change to it.
std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode with truncation means the file holds exactly the given bytes afterwards, whatever it
// held before.
void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lists the plain file names in the folder as a set. Comparing two such sets catches any journal,
// log or other file that a refused open leaves behind.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// A fixed seed makes the bytes the same on every run, so a failing case can be repeated. Each byte
// is the low eight bits of one generator draw.
std::string randomBytes(size_t size, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

// Writes a plain SQLite file (rollback journal) with the given statements.
void writeSqliteFile(const fs::path& file, const std::string& sql)
{
    store::Database db(file, store::Database::Mode::CreateIfMissing);
    db.exec(sql);
}

// Each test gets a fresh folder with the store already open. The folder is declared before the
// store, so it exists when the store's constructor reads its path, and it outlives the store when
// the fixture is destroyed.
class HistoryStoreTest : public ::testing::Test {
protected:
    HistoryStoreTest() : store(folder.path()) { store.open(); }

    // With the default seed, calls with the same count store the same synthetic draws.
    void fill(int count, unsigned seed = 5)
    {
        draw::AddLishi(store, qudrim::testing::syntheticHistory(count, seed), {});
    }
    // Reads every Lishi row through the store's own connection, so the current history can be
    // compared for equality before and after an operation.
    std::vector<testrows::StoredRow> rows() { return testrows::readLishi(store.db()); }
    int64_t count(const char* table) { return testrows::countOf(store.db(), table); }

    qudrim::testing::TempFolder folder;
    store::HistoryStore store;
};

}  // namespace

// ---------------------------------------------------------------- opening

TEST(HistoryStoreOpen, MissingFileIsCreatedWithTheSchema)
{
    qudrim::testing::TempFolder folder;
    store::HistoryStore store(folder.path());
    store.open();
    ASSERT_TRUE(store.isOpen());
    // The database file name is fixed inside the program folder passed to the constructor.
    EXPECT_EQ(store.databasePath(), folder.path() / "plenvox.mdb");
    EXPECT_TRUE(fs::is_regular_file(folder.path() / "plenvox.mdb"));
    EXPECT_TRUE(store.snapshot().empty());
    EXPECT_TRUE(store.lastRows(2).empty());
    EXPECT_NO_THROW(store::checkSchema(store.db()));

    // Opened again, the file keeps what was stored.
    draw::AddLishi(store, qudrim::testing::syntheticHistory(3), {});
    store.close();
    // Once closed, the store has no connection to hand out, and asking for one throws instead of
    // returning a dead handle.
    EXPECT_THROW(store.db(), store::StoreError);
    store.open();
    EXPECT_EQ(store.snapshot().count(), 3);
}

TEST(HistoryStoreOpen, MissingProgramFolderIsAStoreError)
{
    qudrim::testing::TempFolder folder;
    // Opening does not create missing parent folders; it must fail and leave the store closed.
    store::HistoryStore store(folder.path() / "no" / "such" / "folder");
    EXPECT_THROW(store.open(), store::StoreError);
    EXPECT_FALSE(store.isOpen());
}

// One way of making a file that is not a usable history. The name becomes the case's test name and
// its printed form.
struct UnusableFile {
    const char* name;
    std::function<void(const fs::path&)> write;
};

// Test output names the case rather than dumping its bytes.
void PrintTo(const UnusableFile& c, std::ostream* os) { *os << c.name; }

class HistoryStoreUnusable : public ::testing::TestWithParam<UnusableFile> {};

TEST_P(HistoryStoreUnusable, IsRefusedAndLeftUntouched)
{
    qudrim::testing::TempFolder folder;
    const fs::path file = folder.path() / "plenvox.mdb";
    // The file's bytes and the folder listing are taken before opening, so the test can show that
    // a refused open changed neither.
    GetParam().write(file);
    const std::string before = bytesOf(file);
    const auto namesBefore = namesIn(folder.path());

    store::HistoryStore store(folder.path());
    EXPECT_THROW(store.open(), store::StoreError);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(namesIn(folder.path()), namesBefore);
    // A second attempt is refused the same way and still writes nothing.
    EXPECT_THROW(store.open(), store::StoreError);
    EXPECT_EQ(bytesOf(file), before);
}

// The cases run from no database at all, through a valid header over garbage, to real SQLite files
// missing Lishi, missing Lishi columns, or missing only Carcu. Each name must be a valid test-name
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Files, HistoryStoreUnusable,
    ::testing::Values(UnusableFile{"RandomBytes", [](const fs::path& f) { writeBytes(f, randomBytes(8192, 1)); }},
                      UnusableFile{"SqliteHeaderThenGarbage",
                                   [](const fs::path& f) {
                                       // Taking 16 characters copies the 15 visible ones plus the
                                       // terminating NUL. That gives 16 + 8176 = 8192 bytes, the
                                       // same size as the RandomBytes case but with a different
                                       // seed.
                                       writeBytes(f, std::string("SQLite format 3", 16) + randomBytes(8176, 2));
                                   }},
                      UnusableFile{"SqliteWithoutLishi",
                                   [](const fs::path& f) {
                                       writeSqliteFile(f,
                                                       "CREATE TABLE Other (x INTEGER); INSERT INTO Other VALUES (1);");
                                   }},
                      UnusableFile{"LishiLackingColumns",
                                   [](const fs::path& f) {
                                       writeSqliteFile(f,
                                                       "CREATE TABLE Lishi (SQQH INTEGER, L1A INTEGER);"
                                                       "CREATE TABLE Carcu (Nmb INTEGER, Count INTEGER);");
                                   }},
                      UnusableFile{"WithoutCarcu",
                                   [](const fs::path& f) {
                                       // The full schema is built and then Carcu is dropped, so
                                       // the missing table is the only defect in this file.
                                       store::Database db(f, store::Database::Mode::CreateIfMissing);
                                       store::createSchema(db);
                                       db.exec("DROP TABLE Carcu");
                                   }}),
    [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------------ the read view

TEST_F(HistoryStoreTest, SnapshotIsInIssueOrderWhateverTheOrderOfStoring)
{
    // The draws are stored out of issue order, including one from a later year in the middle, so a
    // view that simply kept insertion order would fail.
    const std::vector<draw::DrawInput> draws = {
        {2013005, 2013005, {1, 2, 3, 4, 5, 6, 7}},
        {2013001, 2013001, {11, 12, 13, 14, 15, 16, 17}},
        {2014001, 2014001, {21, 22, 23, 24, 25, 26, 27}},
        {2013003, 2013003, {31, 32, 33, 34, 35, 36, 37}},
    };
    draw::AddLishi(store, draws, {});

    const auto snap = store.snapshot();
    std::vector<int32_t> issues;
    for (const auto& r : snap.rows())
        issues.push_back(r.issue);
    EXPECT_EQ(issues, (std::vector<int32_t>{2013001, 2013003, 2013005, 2014001}));
    EXPECT_EQ(snap.last()->issue, 2014001);
    // fromEnd counts back from the last row: with four rows, fromEnd(3) is the first row
    // (2013001), and fromEnd(4) would fall before it, so it gives nullptr.
    EXPECT_EQ(snap.fromEnd(3)->issue, 2013001);
    EXPECT_EQ(snap.fromEnd(4), nullptr);

    // lastRows gives the newest rows oldest first. Asking for 10 of 4 rows returns all 4 without
    // padding.
    const auto last2 = store.lastRows(2);
    ASSERT_EQ(last2.size(), 2u);
    EXPECT_EQ(last2[0].issue, 2013005);
    EXPECT_EQ(last2[1].issue, 2014001);
    EXPECT_EQ(store.lastRows(10).size(), 4u);
}

TEST_F(HistoryStoreTest, SnapshotHoldsTheOwnColumnsAsStored)
{
    const auto draws = qudrim::testing::syntheticHistory(20, 9);
    const CodeBases bases{0, 1, 0};
    draw::AddLishi(store, draws, bases);
    const auto snap = store.snapshot();
    ASSERT_EQ(snap.count(), 20);
    // Comparing by index only holds if syntheticHistory yields draws in ascending issue order,
    // because the snapshot is in issue order. Each row is rebuilt independently with the same
    // bases for comparison.
    for (int k = 0; k < snap.count(); ++k) {
        const auto& d = draws[static_cast<size_t>(k)];
        EXPECT_EQ(snap.row(k), draw::deriveDraw(d.issue, d.numbers, draw::GetSxYear(d.zodiacIssue), bases)) << d.issue;
    }
}

// ------------------------------------------------------------- emptying

TEST_F(HistoryStoreTest, DeleteAllEmptiesLishiAndLeavesCarcu)
{
    fill(50);
    // Carcu rows are inserted directly so the test can show that deleteAll touches only Lishi.
    store.db().exec("INSERT INTO Carcu (Nmb, Count) VALUES (1, 5), (2, 7), (3, 0)");
    store.deleteAll();
    EXPECT_EQ(count("Lishi"), 0);
    EXPECT_EQ(count("Carcu"), 3);
    EXPECT_TRUE(store.snapshot().empty());

    // Still open for appending, and an empty history empties without fault.
    fill(2);
    EXPECT_EQ(count("Lishi"), 2);
    store.deleteAll();
    // deleteAll on an already empty history must succeed too.
    EXPECT_NO_THROW(store.deleteAll());
}

TEST_F(HistoryStoreTest, WritesRefusedByALockedFileChangeNothing)
{
    fill(10);
    const auto before = rows();
    sqlite3_busy_timeout(store.db().handle(), 0);  // fail at once instead of waiting

    // BEGIN IMMEDIATE takes SQLite's write lock on the same file, so every write the store
    // attempts while it is held fails as busy and must surface as StoreError.
    store::Database other(store.databasePath(), store::Database::Mode::OpenExisting);
    other.exec("BEGIN IMMEDIATE");
    EXPECT_THROW(store.deleteAll(), store::StoreError);
    EXPECT_THROW(draw::AddLishi(store, qudrim::testing::syntheticHistory(12, 77), {}), store::StoreError);
    // Both a batch and a single draw are refused. The row comparison after the rollback shows that
    // neither left partial rows.
    EXPECT_THROW(draw::AddLishi(store, std::vector<draw::DrawInput>{{2099001, 2099001, {1, 2, 3, 4, 5, 6, 7}}}, {}),
                 store::StoreError);
    // Releasing the lock must be enough for the store to write again, with no reopen.
    other.exec("ROLLBACK");

    EXPECT_EQ(rows(), before);
    store.deleteAll();
    EXPECT_EQ(count("Lishi"), 0);
}

// ------------------------------------------------------------- compaction

TEST_F(HistoryStoreTest, CompactionKeepsEveryRowAndLeavesTheCopy)
{
    fill(120);
    store.db().exec("INSERT INTO Carcu (Nmb, Count) VALUES (4, 9)");
    const auto before = rows();

    store.compact();
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(count("Carcu"), 1);
    EXPECT_TRUE(fs::is_regular_file(store.compactPath()));
    EXPECT_EQ(store.compactPath(), folder.path() / "plenvoxTmp.mdb");
    {
        // The scope closes this connection to the copy before the next compaction replaces that
        // file.
        store::Database copy(store.compactPath(), store::Database::Mode::OpenExisting);
        EXPECT_EQ(testrows::readLishi(copy), before);
    }

    // The next compaction replaces the old copy; the history stays writable.
    draw::AddLishi(store, std::vector<draw::DrawInput>{{2099001, 2099001, {1, 2, 3, 4, 5, 6, 7}}}, {});
    const auto grown = rows();
    store.compact();
    EXPECT_EQ(rows(), grown);
    // Exactly one copy remains after a second compaction, so the old copy is replaced rather than
    // kept beside the new one.
    EXPECT_EQ(namesIn(folder.path()).count("plenvoxTmp.mdb"), 1u);
}

TEST_F(HistoryStoreTest, CompactionReclaimsTheSpaceOfDeletedRows)
{
    fill(2000);
    // Deleting rows frees pages inside the file without shrinking it; only compaction gives the
    // space back.
    store.db().exec("DELETE FROM Lishi WHERE SQQH > 2000010");
    store.close();  // folds the journal into the file
    const auto sizeBefore = fs::file_size(store.databasePath());
    store.open();
    const auto before = rows();
    store.compact();
    // Closing again folds any log into the file, so the size measured next is the compacted file
    // alone. It must be under a quarter of the earlier size.
    store.close();
    EXPECT_LT(fs::file_size(store.databasePath()) * 4, sizeBefore);
    store.open();
    EXPECT_EQ(rows(), before);
}

TEST_F(HistoryStoreTest, FailedCompactionLeavesTheHistoryOpenAndWhole)
{
    fill(40);
    const auto before = rows();
    // A folder in the way of the compacted copy, which cannot be removed.
    fs::create_directories(store.compactPath() / "in-the-way");
    // The file inside makes the folder non-empty, so a plain remove of the compact path fails and
    // the compaction cannot finish.
    writeBytes(store.compactPath() / "in-the-way" / "file", "x");

    EXPECT_THROW(store.compact(), store::StoreError);
    ASSERT_TRUE(store.isOpen());
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(fs::is_directory(store.compactPath()));
    EXPECT_EQ(namesIn(folder.path()).count("plenvox.mdb"), 1u);

    draw::AddLishi(store, std::vector<draw::DrawInput>{{2099001, 2099001, {1, 2, 3, 4, 5, 6, 7}}}, {});
    // 40 rows plus the appended draw. Reopening at 299 shows that the append reached the file and
    // is not held only in a connection.
    EXPECT_EQ(count("Lishi"), 41);
    store.close();
    store.open();
    EXPECT_EQ(count("Lishi"), 41);
}

TEST_F(HistoryStoreTest, CompactionWhileAnotherConnectionIsOpenCompactsUnderIt)
{
    fill(40);
    store.db().exec("DELETE FROM Lishi WHERE SQQH > 2000030");
    const auto before = rows();
    // This connection opens the history before the compaction and stays open through it.
    store::Database other(store.databasePath(), store::Database::Mode::OpenExisting);
    EXPECT_EQ(testrows::readLishi(other), before);
    ASSERT_NO_THROW(store.compact());
    EXPECT_EQ(testrows::readLishi(other), before);
    EXPECT_EQ(rows(), before);
    // Both connections still share one file and see each other's writes.
    draw::AddLishi(store, std::vector<draw::DrawInput>{{2099001, 2099001, {1, 2, 3, 4, 5, 6, 7}}}, {});
    // The delete left 30 rows, since 31 minus the one appended draw is 30. The other connection
    // seeing 31 shows it reads the same file as the store.
    EXPECT_EQ(testrows::countOf(other, "Lishi"), 31);
    auto insert = other.prepare("INSERT INTO Lishi (SQQH) VALUES (?1)");
    insert.bind(1, 2099002);
    insert.run();
    EXPECT_EQ(count("Lishi"), 32);
    // SQLite's integrity_check returns one row reading "ok" when it finds no damage.
    auto st = store.db().prepare("PRAGMA integrity_check");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "ok");
}

// ------------------------------------------------------------ damaged files

TEST(HistoryStoreDamaged, APageHeaderZeroedIsReportedAndTheFileLeftUntouched)
{
    qudrim::testing::TempFolder folder;
    {
        store::HistoryStore store(folder.path());
        store.open();
        draw::AddLishi(store, qudrim::testing::syntheticHistory(40, 3), {});
    }
    const fs::path file = folder.path() / "plenvox.mdb";
    testrows::zeroLishiPageHeader(file);
    const std::string before = bytesOf(file);
    const auto namesBefore = namesIn(folder.path());

    store::HistoryStore store(folder.path());
    // The error is caught rather than just expected, so its damaged flag and its message, which
    // must name the file, can be checked.
    try {
        store.open();
        FAIL() << "a damaged file was opened";
    } catch (const store::StoreError& e) {
        EXPECT_TRUE(e.damaged()) << e.what();
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_EQ(namesIn(folder.path()), namesBefore);
}

// The check after a compaction finds a file damaged by then: here another
// program folds the compacted history into the file, which then loses a
// page header.
TEST_F(HistoryStoreTest, ACompactedFileThatFailsItsCheckIsReportedDamaged)
{
    fill(40);
    // The pause callback runs at each compaction step, but it acts only once the compacted file
    // exists.
    store.setCompactionPause([this](store::CompactionStep at) {
        if (at != store::CompactionStep::Compacted)
            return;
        {
            // This connection is closed again before the page header is zeroed, so the damage is
            // written into the file only after the checkpoint has put everything there.
            store::Database other(store.databasePath(), store::Database::Mode::OpenExisting);
            other.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        testrows::zeroLishiPageHeader(store.databasePath());
    });
    try {
        store.compact();
        FAIL() << "the damage was not found";
    } catch (const store::StoreError& e) {
        EXPECT_TRUE(e.damaged()) << e.what();
    }
}
