// The history file at the edges of a real desktop, as the store meets it:
// damage that only SQLite's integrity check sees, an empty file with and
// without a log beside it, a file or folder that may only be read, a log and
// index that may only be read left behind, and a full disk.
#include "draw/row_builder.h"
#include "store/damaged_files.h"
#include "store/history_store.h"
#include "store/lishi_rows.h"
#include "support/file_rights.h"
#include "support/full_disk.h"
#include "support/history_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace qudrim;
using namespace qudrim::testrows;
namespace fs = std::filesystem;

namespace {

constexpr CodeBases kBases{1, 1, 1};

// Every file of a folder with its bytes: what must stay as it was.
std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = bytesOfFile(e.path());
    return files;
}

fs::path beside(const fs::path& file, const char* suffix) { return fs::path(file) += suffix; }

class HistoryFilesTest : public ::testing::Test {
protected:
    fs::path file() const { return folder.path() / store::kDatabaseFileName; }
    void fill(int count)
    {
        store::HistoryStore store(folder.path());
        store.open();
        draw::AddLishi(store, qudrim::testing::syntheticHistory(count, 3), kBases);
    }
    qudrim::testing::TempFolder folder;
};

// The quick check passes a file whose issue index lacks a draw; the
// integrity check does not, and says which index.
TEST_F(HistoryFilesTest, ADrawTheIssueIndexLacksIsReportedAndTheFileLeftUntouched)
{
    fill(20);
    dropFromIssueIndex(file(), 2000010);
    {
        store::Database db(file(), store::Database::Mode::OpenExisting);
        auto quick = db.prepare("PRAGMA quick_check");
        ASSERT_TRUE(quick.step());
        ASSERT_EQ(quick.columnText(0), "ok") << "the damage is one the quick check sees";
    }
    const auto before = filesIn(folder.path());

    store::HistoryStore store(folder.path());
    try {
        store.open();
        FAIL() << "the file was opened";
    } catch (const store::StoreError& e) {
        EXPECT_TRUE(e.damaged());
        EXPECT_EQ(e.damage(), store::Damage::Pages);
        EXPECT_NE(std::string(e.what()).find("LishiSQQH"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(filesIn(folder.path()), before);
}

enum class Log { None, Empty, Committed };

struct EmptyFileCase {
    const char* name;
    bool fileThere;  // an empty plenvox.mdb, or none at all
    Log log;
    bool newHistory;  // opens as a new, empty history; else refused with both files kept
};

void PrintTo(const EmptyFileCase& c, std::ostream* os) { *os << c.name; }

class EmptyFileTest : public HistoryFilesTest, public ::testing::WithParamInterface<EmptyFileCase> {};

// What a crash right after the file's creation leaves is a new history; an
// empty (or missing) file beside a log that holds data lost what the log
// builds on, and neither is touched: SQLite would delete such a log.
TEST_P(EmptyFileTest, IsANewHistoryOnlyWithoutALogThatHoldsData)
{
    const EmptyFileCase& c = GetParam();
    if (c.log == Log::Committed) {
        fill(5);
        commitIntoLog(file(), [](store::Database& db) {
            qudrim::testing::insertRowElsewhere(db, {2001001, 2001001, {1, 2, 3, 4, 5, 6, 7}});
        });
        ASSERT_GT(fs::file_size(beside(file(), "-wal")), 0u);
    } else if (c.log == Log::Empty) {
        std::ofstream(beside(file(), "-wal"));
    }
    if (c.fileThere)
        std::ofstream(file(), std::ios::trunc);
    else
        fs::remove(file());
    const auto before = filesIn(folder.path());

    store::HistoryStore store(folder.path());
    if (c.newHistory) {
        ASSERT_NO_THROW(store.open());
        EXPECT_TRUE(store.snapshot().empty());
        draw::AddLishi(store, std::vector<draw::DrawInput>{{2026001, 2026001, {1, 2, 3, 4, 5, 6, 7}}}, kBases);
        EXPECT_EQ(store.snapshot().count(), 1);
        return;
    }
    try {
        store.open();
        FAIL() << "the file was opened";
    } catch (const store::StoreError& e) {
        EXPECT_TRUE(e.damaged());
        EXPECT_EQ(e.damage(), store::Damage::EmptyBesideLog);
    }
    store.close();
    EXPECT_EQ(filesIn(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, EmptyFileTest,
                         ::testing::Values(EmptyFileCase{"EmptyWithoutLog", true, Log::None, true},
                                           EmptyFileCase{"EmptyBesideAnEmptyLog", true, Log::Empty, true},
                                           EmptyFileCase{"EmptyBesideACommittedDraw", true, Log::Committed, false},
                                           EmptyFileCase{"MissingBesideACommittedDraw", false, Log::Committed, false}),
                         [](const ::testing::TestParamInfo<EmptyFileCase>& p) { return p.param.name; });

enum class Unwritable { File, Folder };

struct ReadOnlyCase {
    const char* name;
    Unwritable what;
    bool logBeside;  // commits left in the log beside the file
    store::ReadOnlyCause cause;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlyHistoryTest : public HistoryFilesTest, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    void TearDown() override
    {
        fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
    }
};

// A file or folder this user may not write opens for reading only: the
// draws show, log included, a write is refused as SQLite's read-only
// failure, and nothing is made or changed beside the file.
TEST_P(ReadOnlyHistoryTest, OpensForReadingAndLeavesEveryFileAsItWas)
{
    const ReadOnlyCase& c = GetParam();
    fill(20);
    if (c.logBeside)
        commitIntoLog(file(), [](store::Database& db) {
            qudrim::testing::insertRowElsewhere(db, {2001001, 2001001, {1, 2, 3, 4, 5, 6, 7}});
        });
    const int draws = c.logBeside ? 21 : 20;
    if (c.what == Unwritable::File)
        fs::permissions(file(), fs::perms::owner_write, fs::perm_options::remove);
    else
        fs::permissions(folder.path(), fs::perms::owner_write, fs::perm_options::remove);
    const auto before = filesIn(folder.path());
    qudrim::testing::WithoutSuperuserFileRights asAUser;
    ASSERT_EQ(qudrim::testing::canCreateIn(folder.path()), c.what == Unwritable::File);

    {
        store::HistoryStore store(folder.path());
        ASSERT_NO_THROW(store.open());
        EXPECT_TRUE(store.readOnly());
        EXPECT_EQ(store.readOnlyCause(), c.cause);
        EXPECT_EQ(store.snapshot().count(), draws);
        try {
            store.deleteAll();
            FAIL() << "a history that may only be read was written";
        } catch (const store::StoreError& e) {
            EXPECT_EQ(e.failure(), store::Failure::ReadOnlyFile) << e.what();
        }
        EXPECT_FALSE(store.close());
    }
    const auto after = filesIn(folder.path());
    // The log's index may be rewritten by SQLite's reading; nothing else is
    // made or changed.
    auto withoutIndex = [](std::map<std::string, std::string> files) {
        files.erase("plenvox.mdb-shm");
        return files;
    };
    EXPECT_EQ(withoutIndex(after), withoutIndex(before));
    EXPECT_EQ(after.count("plenvox.mdb-shm"), before.count("plenvox.mdb-shm"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadOnlyHistoryTest,
    ::testing::Values(ReadOnlyCase{"File", Unwritable::File, false, store::ReadOnlyCause::File},
                      ReadOnlyCase{"FileWithLog", Unwritable::File, true, store::ReadOnlyCause::File},
                      ReadOnlyCase{"Folder", Unwritable::Folder, false, store::ReadOnlyCause::Folder},
                      ReadOnlyCase{"FolderWithLog", Unwritable::Folder, true, store::ReadOnlyCause::Folder}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& p) { return p.param.name; });

// A log and index that a history open for reading only left behind carry
// the file's permissions then; once the file may be written again, they
// must not keep the history from being written.
TEST_F(HistoryFilesTest, ALogLeftReadOnlyDoesNotKeepTheHistoryFromBeingWrittenAgain)
{
    fill(20);
    {
        // What SQLite leaves when a program reads a file that may only be
        // read, in a folder it may write: log and index with the file's mode.
        store::Database reader(file(), store::Database::Mode::OpenExisting);
        reader.exec("SELECT count(*) FROM Lishi");
        reader.setCheckpointOnClose(false);
        std::ofstream(beside(file(), "-wal"), std::ios::app);
        fs::permissions(beside(file(), "-wal"), fs::perms::owner_read | fs::perms::group_read,
                        fs::perm_options::replace);
        fs::permissions(beside(file(), "-shm"), fs::perms::owner_read | fs::perms::group_read,
                        fs::perm_options::replace);
    }
    qudrim::testing::WithoutSuperuserFileRights asAUser;
    store::HistoryStore store(folder.path());
    ASSERT_NO_THROW(store.open());
    EXPECT_FALSE(store.readOnly());
    draw::AddLishi(store, std::vector<draw::DrawInput>{{2026001, 2026001, {1, 2, 3, 4, 5, 6, 7}}}, kBases);
    EXPECT_EQ(store.snapshot().count(), 21);
}

// A full disk: a write is refused as such, and the history stays as it was;
// a log that cannot be folded into the file at closing is said so, stays
// beside it, and the next open reads every draw it holds.
TEST_F(HistoryFilesTest, AFullDiskRefusesWritesAndKeepsTheLogItCouldNotFoldIn)
{
    fill(20);
    store::HistoryStore store(folder.path());
    store.open();
    {
        qudrim::testing::FullDisk full(folder.path());
        try {
            draw::AddLishi(store, qudrim::testing::syntheticHistory(400, 5), kBases, draw::PreListMode::Unwritten,
                           draw::HistoryWrite::ReplaceAll);
            FAIL() << "400 draws fitted on a full disk";
        } catch (const store::StoreError& e) {
            EXPECT_EQ(e.failure(), store::Failure::DiskFull) << e.what();
        }
        EXPECT_GT(full.refused(), 0);
    }
    EXPECT_EQ(store.snapshot().count(), 20);

    const auto draws = qudrim::testing::syntheticHistory(400, 5);
    {
        qudrim::testing::FullDisk full(folder.path(), store::kDatabaseFileName);
        draw::AddLishi(store, draws, kBases, draw::PreListMode::Unwritten, draw::HistoryWrite::ReplaceAll);
        const auto kept = store.close();
        ASSERT_TRUE(kept.has_value()) << "the log was folded into a file that could not grow";
        EXPECT_EQ(kept->failure(), store::Failure::DiskFull) << kept->what();
    }
    EXPECT_GT(fs::file_size(beside(file(), "-wal")), 0u);
    store.open();
    EXPECT_EQ(store.snapshot().count(), 400);
    EXPECT_EQ(store.snapshot().last()->issue, draws.back().issue);
}

}  // namespace
