// The lock on the history database: only a program that runs holds it, it
// goes with that program however it ends, it is there from the moment the
// file is, and a file or folder this user may not write gives the outcome
// that says so. The other programs are child processes that take the lock
// and hold it until they are told to end; when the tests run as root, the
// children that must meet the file's permissions run as `nobody`.
#include "store/history_file_lock.h"
#include "store/history_store.h"
#include "store/schema.h"
#include "support/history_fixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace qudrim;
namespace fs = std::filesystem;
using LockKind = store::LockOutcome::Kind;

namespace {

constexpr int kDeadlineMs = 10000;

// What a child's take came to, as it sends it back.
struct Report {
    LockKind kind = LockKind::NotPossible;
    int error = 0;
    bool createdNow = false;
};

// Drops to `nobody` when running as root, so that the file's and the
// folder's permissions apply; false when that fails.
bool asUnprivilegedUser()
{
    if (::geteuid() != 0)
        return true;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return false;
    return ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0;
}

// Another program that takes the history lock of `file` once it is told to
// start, reports what it came to and holds the lock until it is told to end
// (or killed).
class LockingChild {
public:
    LockingChild(const fs::path& file, bool unprivileged)
    {
        int go[2];
        int report[2];
        int hold[2];
        if (::pipe(go) != 0 || ::pipe(report) != 0 || ::pipe(hold) != 0)
            throw std::runtime_error("no pipe");
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("no fork");
        if (pid_ == 0) {
            ::close(go[1]);
            ::close(report[0]);
            ::close(hold[1]);
            char start = 0;
            if (::read(go[0], &start, 1) != 1 || (unprivileged && !asUnprivilegedUser()))
                std::_Exit(3);
            store::HistoryFileLock lock(file);
            const store::LockOutcome outcome = lock.take();
            const Report r{outcome.kind, outcome.error, outcome.createdNow};
            if (::write(report[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r))
                std::_Exit(4);
            // Held until the parent closes its end (or is gone).
            while (::read(hold[0], &start, 1) > 0) {
            }
            std::_Exit(0);
        }
        ::close(go[0]);
        ::close(report[1]);
        ::close(hold[0]);
        go_ = go[1];
        report_ = report[0];
        hold_ = hold[1];
    }
    ~LockingChild()
    {
        kill();
        for (int fd : {go_, report_, hold_})
            if (fd >= 0)
                ::close(fd);
    }
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    pid_t pid() const { return pid_; }
    void start() const { ASSERT_EQ(::write(go_, "g", 1), 1); }
    // What the take came to, waiting for it no longer than the deadline.
    std::optional<Report> report() const
    {
        pollfd p{report_, POLLIN, 0};
        if (::poll(&p, 1, kDeadlineMs) != 1)
            return std::nullopt;
        Report r;
        if (::read(report_, &r, sizeof r) != static_cast<ssize_t>(sizeof r))
            return std::nullopt;
        return r;
    }
    // Ends as a crash or a power-off ends a program: nothing of its own runs.
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int go_ = -1;
    int report_ = -1;
    int hold_ = -1;
};

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class HistoryFileLockTest : public ::testing::Test {
protected:
    ~HistoryFileLockTest() override
    {
        // The temporary folder goes even when a test left it unwritable.
        fs::permissions(folder.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::path file() const { return folder.path() / store::kDatabaseFileName; }
    fs::path note() const { return folder.path() / store::kLockNoteFileName; }
    // A child's take, started at once.
    static Report childTake(LockingChild& child)
    {
        child.start();
        const std::optional<Report> r = child.report();
        if (!r)
            ADD_FAILURE() << "the child reported nothing in time";
        return r.value_or(Report{});
    }

    qudrim::testing::TempFolder folder;
};

}  // namespace

TEST_F(HistoryFileLockTest, AMissingFileIsCreatedLockedAndOpensAsANewHistory)
{
    store::HistoryFileLock lock(file());
    const store::LockOutcome outcome = lock.take();
    ASSERT_EQ(outcome.kind, LockKind::Taken);
    EXPECT_TRUE(outcome.createdNow);
    EXPECT_EQ(fs::file_size(file()), 0u);
    // Nothing but the file and the note is left in the folder.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"plenvox.mdb", "plenvox.mdb.lock"}));
    const auto holder = store::LockNote::read(note());
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->pid, ::getpid());

    store::HistoryStore history(folder.path());
    history.open();
    EXPECT_NO_THROW(store::checkSchema(history.db()));
    history.close();

    // Held again by a second take of this very process: refused, naming us.
    store::HistoryFileLock second(file());
    const store::LockOutcome refused = second.take();
    EXPECT_EQ(refused.kind, LockKind::HeldElsewhere);
    ASSERT_TRUE(refused.holder.has_value());
    EXPECT_EQ(refused.holder->pid, ::getpid());

    // Released: the note goes with it, and the file is found, not created.
    lock.release();
    EXPECT_FALSE(fs::exists(note()));
    const store::LockOutcome again = second.take();
    EXPECT_EQ(again.kind, LockKind::Taken);
    EXPECT_FALSE(again.createdNow);
}

// An empty file that was there already is found, not created: the lock
// tells the two apart, whatever the store then makes of the empty file.
TEST_F(HistoryFileLockTest, AnEmptyFileFoundIsLockedAsFound)
{
    std::ofstream(file(), std::ios::binary).close();
    store::HistoryFileLock lock(file());
    const store::LockOutcome outcome = lock.take();
    ASSERT_EQ(outcome.kind, LockKind::Taken);
    EXPECT_FALSE(outcome.createdNow);
    EXPECT_EQ(fs::file_size(file()), 0u);
}

// Only a program that runs holds the lock: while it runs, every take is
// refused and names it; killed, it leaves its note behind, and the lock is
// taken over at once.
TEST_F(HistoryFileLockTest, AHolderInAnotherProcessRefusesUntilItEnds)
{
    LockingChild holder(file(), false);
    const Report held = childTake(holder);
    ASSERT_EQ(held.kind, LockKind::Taken);
    EXPECT_TRUE(held.createdNow);

    store::HistoryFileLock lock(file());
    const store::LockOutcome refused = lock.take();
    EXPECT_EQ(refused.kind, LockKind::HeldElsewhere);
    ASSERT_TRUE(refused.holder.has_value());
    EXPECT_EQ(refused.holder->pid, holder.pid());
    EXPECT_EQ(refused.holder->program, "qudrim_core_tests");
    EXPECT_FALSE(lock.held());

    holder.kill();
    ASSERT_TRUE(fs::exists(note()));
    const store::LockOutcome taken = lock.take();
    EXPECT_EQ(taken.kind, LockKind::Taken);
    EXPECT_FALSE(taken.createdNow);
    EXPECT_EQ(store::LockNote::read(note())->pid, ::getpid());
}

// A program the window starts (a browser, an editor) and that outlives it
// does not keep the history locked.
TEST_F(HistoryFileLockTest, AProgramStartedWhileTheLockIsHeldDoesNotKeepIt)
{
    store::HistoryFileLock lock(file());
    ASSERT_EQ(lock.take().kind, LockKind::Taken);
    pid_t started = -1;
    char sleepName[] = "sleep";
    char seconds[] = "60";
    char* argv[] = {sleepName, seconds, nullptr};
    ASSERT_EQ(::posix_spawnp(&started, "sleep", nullptr, nullptr, argv, environ), 0);
    lock.release();

    store::HistoryFileLock next(file());
    EXPECT_EQ(next.take().kind, LockKind::Taken);
    ::kill(started, SIGKILL);
    ::waitpid(started, nullptr, 0);
}

// Several first starts at the same moment on a folder without a history:
// exactly one takes the lock (and made the file); every other is refused.
TEST_F(HistoryFileLockTest, FirstStartsAtOnceLeaveTheHistoryToOne)
{
    for (int round = 0; round < 10; ++round) {
        qudrim::testing::TempFolder fresh;
        const fs::path freshFile = fresh.path() / store::kDatabaseFileName;
        std::vector<std::unique_ptr<LockingChild>> starts;
        for (int i = 0; i < 4; ++i)
            starts.push_back(std::make_unique<LockingChild>(freshFile, false));
        for (const auto& s : starts)
            s->start();
        int taken = 0;
        for (const auto& s : starts) {
            const std::optional<Report> r = s->report();
            ASSERT_TRUE(r.has_value()) << "round " << round;
            if (r->kind == LockKind::Taken) {
                ++taken;
                EXPECT_TRUE(r->createdNow) << "round " << round;
            } else {
                EXPECT_EQ(r->kind, LockKind::HeldElsewhere) << "round " << round;
            }
        }
        EXPECT_EQ(taken, 1) << "round " << round;
    }
}

// The moment between a first start creating the file and locking it: a
// second start that looks for the file the instant it appears must find it
// locked, never an empty file it could take for a history left empty.
TEST_F(HistoryFileLockTest, ANewFileIsLockedTheMomentItAppears)
{
    int unlockedSeen = 0;
    for (int round = 0; round < 200; ++round) {
        qudrim::testing::TempFolder fresh;
        const fs::path freshFile = fresh.path() / store::kDatabaseFileName;
        std::atomic<bool> looking{false};
        bool sawUnlocked = false;
        std::thread second([&] {
            looking = true;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            int fd = -1;
            while (fd < 0 && std::chrono::steady_clock::now() < deadline)
                fd = ::open(freshFile.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                return;
            struct flock range {};
            range.l_type = F_WRLCK;
            range.l_whence = SEEK_SET;
            range.l_start = store::kHistoryLockByte;
            range.l_len = 1;
            sawUnlocked = ::fcntl(fd, F_OFD_SETLK, &range) == 0;
            ::close(fd);
        });
        while (!looking) {
        }
        store::HistoryFileLock first(freshFile);
        const store::LockOutcome outcome = first.take();
        second.join();
        ASSERT_EQ(outcome.kind, LockKind::Taken);
        unlockedSeen += sawUnlocked ? 1 : 0;
    }
    EXPECT_EQ(unlockedSeen, 0);
}

// A file this user may only read: held for reading, which keeps every
// writer out while it is shown, with the reason it could not be written.
TEST_F(HistoryFileLockTest, AReadOnlyFileIsHeldForReading)
{
    {
        store::HistoryStore history(folder.path());
        history.open();
    }
    const std::string before = bytesOf(file());
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder stays writable for the owner only: `nobody` writes no note.
    LockingChild reader(file(), true);
    const Report r = childTake(reader);
    EXPECT_EQ(r.kind, LockKind::TakenReadOnly);
    EXPECT_EQ(r.error, EACCES);

    // Writable again for this user: a writer is still refused while the
    // reader runs.
    fs::permissions(file(), fs::perms::owner_write, fs::perm_options::add);
    store::HistoryFileLock writer(file());
    EXPECT_EQ(writer.take().kind, LockKind::HeldElsewhere);
    reader.kill();
    EXPECT_EQ(writer.take().kind, LockKind::Taken);
    EXPECT_EQ(bytesOf(file()), before);
}

// No history file, and a folder where none can be created: no lock, with
// the cause and the folder, and no file made.
TEST_F(HistoryFileLockTest, NoFileInAFolderThatTakesNoneIsNotPossible)
{
    fs::permissions(folder.path(),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    LockingChild start(file(), true);
    const Report r = childTake(start);
    EXPECT_EQ(r.kind, LockKind::NotPossible);
    EXPECT_EQ(r.error, EACCES);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// A writable history in a folder that takes no new file (where no lock file
// could be made): the lock is on the history itself, so a second program is
// refused all the same.
TEST_F(HistoryFileLockTest, AWritableFileInAFolderThatTakesNoFileIsLocked)
{
    {
        store::HistoryStore history(folder.path());
        history.open();
    }
    fs::permissions(file(), fs::perms::all);
    fs::permissions(folder.path(),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    LockingChild first(file(), true);
    const Report r = childTake(first);
    EXPECT_EQ(r.kind, LockKind::Taken);
    EXPECT_FALSE(r.createdNow);
    EXPECT_FALSE(fs::exists(note()));

    LockingChild second(file(), true);
    EXPECT_EQ(childTake(second).kind, LockKind::HeldElsewhere);
}
