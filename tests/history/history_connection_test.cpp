// The history held open, without the window: its view reads the history
// again only when another program committed, follows a command's own write
// with no more than the write, and tells every failure in what it returns:
// a lock another program holds, a draw no draw can be (which closes the
// history, the view keeping what it last read), and the writes of the
// window's commands that the database refuses.
#include "history/clear_history.h"
#include "history/history_connection.h"
#include "history/typed_draw.h"
#include "store/history_file_lock.h"
#include "support/history_fixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qudrim;
using namespace qudrim::history;
using qudrim::testing::TempFolder;

namespace {

class HistoryConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store::HistoryStore store(folder.path());
        qudrim::testing::fillStore(store, first(20));
    }
    static std::vector<draw::DrawInput> first(size_t count)
    {
        std::vector<draw::DrawInput> draws = qudrim::testing::syntheticHistory(22);
        draws.resize(count);
        return draws;
    }
    static draw::DrawInput draw(size_t k) { return qudrim::testing::syntheticHistory(22)[k]; }
    std::filesystem::path database() const { return folder.path() / store::kDatabaseFileName; }
    bool openConnection() { return connection.open(lock.take(), store::Access::ReadWrite); }
    std::vector<int32_t> viewIssues() const
    {
        std::vector<int32_t> issues;
        for (const DrawRow& row : connection.view().rows())
            issues.push_back(row.issue);
        return issues;
    }
    static std::vector<int32_t> issuesOf(const std::vector<draw::DrawInput>& draws)
    {
        std::vector<int32_t> issues;
        for (const draw::DrawInput& d : draws)
            issues.push_back(d.issue);
        return issues;
    }

    TempFolder folder;
    store::HistoryFileLock lock{database()};
    HistoryConnection connection{folder.path()};
};

TEST_F(HistoryConnectionTest, TheViewReadsAgainOnlyAfterAnotherProgramCommitted)
{
    ASSERT_TRUE(openConnection());
    EXPECT_EQ(viewIssues(), issuesOf(first(20)));
    // Nothing new: nothing to read.
    EXPECT_FALSE(connection.catchUp());

    {
        store::HistoryStore other(folder.path());
        other.open();
        ASSERT_TRUE(draw::AddLishi(other, std::vector<draw::DrawInput>{draw(20)}, CodeBases{}));
    }
    std::optional<ChangeRead> read = connection.catchUp();
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->ok()) << read->detail;
    EXPECT_EQ(read->change.rows, HistoryChange::Rows::Replaced);
    EXPECT_EQ(read->change.shown, HistoryChange::Shown::Everything);
    // Read, not yet followed: the view is as it was until it follows.
    EXPECT_EQ(connection.view().count(), 20);
    connection.follow(std::move(*read));
    EXPECT_EQ(viewIssues(), issuesOf(first(21)));
    EXPECT_FALSE(connection.catchUp());

    // A write of its own: the view reads the new row alone, and still
    // follows the database afterwards.
    ASSERT_EQ(storeTypedDraw(connection.store(), draw(21), CodeBases{}).fault, TypedDrawFault::None);
    ChangeRead own = connection.read(HistoryChange::appendedDraws(1));
    ASSERT_TRUE(own.ok()) << own.detail;
    EXPECT_EQ(own.change.rows, HistoryChange::Rows::Appended);
    EXPECT_EQ(own.rows.size(), 1u);
    connection.follow(std::move(own));
    EXPECT_EQ(viewIssues(), issuesOf(first(22)));
    EXPECT_FALSE(connection.catchUp());
}

// The window shows a view while the history's thread follows the next one:
// a view once followed never changes, and what the window is to be told
// (each view followed with its change) waits as news until it is taken.
TEST_F(HistoryConnectionTest, AViewFollowedNeverChangesAndEachOneIsNews)
{
    ASSERT_TRUE(openConnection());
    const std::shared_ptr<const store::Snapshot> shown = connection.sharedView();
    ASSERT_EQ(shown->count(), 20);
    EXPECT_TRUE(connection.takeNews().empty());

    ASSERT_EQ(storeTypedDraw(connection.store(), draw(20), CodeBases{}).fault, TypedDrawFault::None);
    connection.changed(HistoryChange::appendedDraws(1));
    {
        // Another program's write, caught up as the next command settles.
        store::HistoryStore other(folder.path());
        other.open();
        ASSERT_TRUE(draw::AddLishi(other, std::vector<draw::DrawInput>{draw(21)}, CodeBases{}));
    }
    ASSERT_TRUE(connection.settle().ok());

    EXPECT_EQ(shown->count(), 20);
    EXPECT_EQ(viewIssues(), issuesOf(first(22)));
    HistoryNews news = connection.takeNews();
    ASSERT_EQ(news.followed.size(), 2u);
    EXPECT_EQ(news.followed[0].change.rows, HistoryChange::Rows::Appended);
    EXPECT_EQ(news.followed[0].view->count(), 21);
    EXPECT_EQ(news.followed[1].change.rows, HistoryChange::Rows::Replaced);
    EXPECT_EQ(news.followed[1].view, connection.sharedView());
    EXPECT_FALSE(news.viewFailed);
    EXPECT_TRUE(connection.takeNews().empty());
}

TEST_F(HistoryConnectionTest, ADrawNoDrawCanBeClosesTheHistoryAndTheViewKeepsWhatItRead)
{
    ASSERT_TRUE(openConnection());
    {
        store::Database other(database(), store::Database::Mode::OpenExisting);
        other.exec("UPDATE Lishi SET L1A = 50 WHERE SQQH = (SELECT MAX(SQQH) FROM Lishi)");
    }
    std::optional<ChangeRead> read = connection.catchUp();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->fault, Settled::Fault::Unreadable);
    EXPECT_FALSE(read->detail.empty());
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(connection.fault(), HistoryFault::Damaged);
    EXPECT_EQ(connection.damage(), store::Damage::Draws);
    ASSERT_TRUE(connection.faultyDraw());
    EXPECT_EQ(connection.faultyDraw()->issue, draw(19).issue);
    EXPECT_EQ(viewIssues(), issuesOf(first(20)));
    // Closed, it writes nothing more and has nothing to tell.
    EXPECT_EQ(connection.writeMarks().fault, MarksWritten::Fault::None);
    EXPECT_FALSE(connection.close().logKept);
}

TEST_F(HistoryConnectionTest, ALockHeldElsewhereOpensNothing)
{
    store::HistoryFileLock elsewhere(database());
    ASSERT_EQ(elsewhere.take().kind, store::LockOutcome::Kind::Taken);
    EXPECT_FALSE(openConnection());
    EXPECT_FALSE(connection.isOpen());
    EXPECT_EQ(connection.fault(), HistoryFault::NotOpened);
    EXPECT_EQ(connection.failure(), store::Failure::Busy);
    EXPECT_NE(connection.openError().find("locked by another running program"), std::string::npos)
        << connection.openError();
    EXPECT_TRUE(connection.view().empty());
}

// The writes of the window's commands, refused while another program holds
// the write lock: the fault and its cause come back, and the history is as
// it was; once the lock is gone both do what they are asked.
TEST(HistoryCommands, AWriteTheDatabaseRefusesIsTheOutcomesFault)
{
    TempFolder folder;
    store::HistoryStore history(folder.path());
    const std::vector<draw::DrawInput> draws = qudrim::testing::syntheticHistory(21);
    qudrim::testing::fillStore(history, {draws.begin(), draws.end() - 1});
    history.db().setBusyTimeout(0);
    {
        store::Database other(history.databasePath(), store::Database::Mode::OpenExisting);
        other.exec("BEGIN IMMEDIATE");
        const TypedDrawOutcome typed = storeTypedDraw(history, draws.back(), CodeBases{});
        EXPECT_EQ(typed.fault, TypedDrawFault::StoreRefused);
        EXPECT_EQ(typed.failure, store::Failure::Busy);
        EXPECT_FALSE(typed.detail.empty());
        const ClearOutcome cleared = clearHistory(history);
        EXPECT_EQ(cleared.fault, ClearFault::StoreRefused);
        EXPECT_EQ(cleared.failure, store::Failure::Busy);
        EXPECT_FALSE(cleared.detail.empty());
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(history.snapshot().count(), 20);

    EXPECT_EQ(storeTypedDraw(history, draws.back(), CodeBases{}).fault, TypedDrawFault::None);
    EXPECT_EQ(history.snapshot().last()->issue, draws.back().issue);
    EXPECT_EQ(clearHistory(history).fault, ClearFault::None);
    EXPECT_TRUE(history.snapshot().empty());
}

}  // namespace
