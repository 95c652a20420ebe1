// The history database while the program has it open: its one connection
// (store::HistoryStore), the read view that follows it, the columns the
// searches keep between runs, and the marks of the last search not yet
// written. Every step returns how it ended; none throws.
//
// The read view is every draw, ascending by issue, as the database held it
// when the view last followed it. It follows each change in two steps: a
// read of no more than the change needs (read(), catchUp()), then follow()
// with what was read. Each view it follows is a new one that never changes
// (sharedView()), so that another thread may show it while this one works
// on: what whoever shows the history must be told (each view followed, a
// search run again, a failure) is kept as news until takeNews(). A read that
// fails, or a file that fails its check, closes the database without
// another write; the view keeps what it last read.
//
// It is used by one thread at a time.
#pragma once

#include "draw/draw_check.h"
#include "history/compaction.h"
#include "history/history_change.h"
#include "search/column_cache.h"
#include "search/pending_marks.h"
#include "search/result_display.h"
#include "store/connection_token.h"
#include "store/history_file_lock.h"
#include "store/history_store.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qudrim::history {

// Why the history database is not open.
enum class HistoryFault {
    None,        // it is open (or was closed at the end)
    NotOpened,   // it could not be opened at start-up: not a history database, held by another program, ... (failure())
    Damaged,     // it failed a check (damage()), at start-up, after a compaction or in a read
    Unreadable,  // a read of the history failed while the program ran
};

// What settling the history before a command, or a read of it, came to.
struct Settled {
    enum class Fault {
        None,
        MarksNotWritten,  // the database refused the last search's marks (another program held it); they are lost
        Busy,             // another program held the database: the view could not catch up
        Unreadable,       // the history could not be read: the database is closed
    };
    Fault fault = Fault::None;
    std::string detail;                              // the database's account
    store::Failure failure = store::Failure::Other;  // what the database's failure came down to
    bool ok() const { return fault == Fault::None; }
};

// What closing the history came to, when something could not be done.
struct Closed {
    std::optional<std::string> marksLost;  // the last search's marks could not be written: the database's account
    store::Failure marksFailure = store::Failure::Other;
    std::optional<std::string> logKept;  // the log could not be folded into the file: the database's account
    store::Failure logFailure = store::Failure::Other;
};

// What the view read to follow a change, not yet followed.
struct ChangeRead {
    Settled::Fault fault = Settled::Fault::None;  // None, Busy or Unreadable (the database is then closed)
    std::string detail;
    store::Failure failure = store::Failure::Other;
    HistoryChange change;  // the change as the view follows it: a whole read may stand for less
    std::vector<DrawRow> rows;
    int64_t dataVersion = 0;
    bool ok() const { return fault == Settled::Fault::None; }
};

// The marks of the last search, written. Should the database have changed
// under the search (another program wrote to it), the search ran again as
// its marks were written, and its result as the table now shows it is news.
struct MarksWritten {
    enum class Fault { None, NotWritten };
    Fault fault = Fault::None;
    std::string detail;  // NotWritten: the database's account; the table is as it was before that search
    store::Failure failure = store::Failure::Other;
};

// How the history stands, for whoever shows it and words its failures.
struct HistoryStatus {
    bool open = false;
    bool writable = false;
    store::ReadOnlyCause readOnly = store::ReadOnlyCause::None;
    HistoryFault fault = HistoryFault::None;
    store::Failure failure = store::Failure::Other;
    store::Damage damage = store::Damage::None;
    std::optional<draw::FaultyDraw> faultyDraw;  // Damage::Draws: the first stored draw that is no draw
    std::string openError;
    std::filesystem::path databasePath;
    std::filesystem::path folder;
};

// A view the history followed, with the change it followed.
struct Followed {
    HistoryChange change;
    std::shared_ptr<const store::Snapshot> view;
};

// What the history's work came to that whoever shows the history must be
// told, in this order: the marks of the last search written (the search run
// again, or the marks lost), then each view followed, then a view that could
// not follow.
struct HistoryNews {
    std::optional<search::SearchResult> redone;
    std::optional<MarksWritten> marksLost;
    std::vector<Followed> followed;
    std::optional<Settled> viewFailed;
    bool empty() const { return !redone && !marksLost && followed.empty() && !viewFailed; }
};

class HistoryConnection {
public:
    explicit HistoryConnection(const std::filesystem::path& programFolder);
    HistoryConnection(const HistoryConnection&) = delete;
    HistoryConnection& operator=(const HistoryConnection&) = delete;

    // Opens the history database under the lock `held`, creating it when
    // there is none, and reads the view. Every read of the history is
    // checked as the import checks a history line. False when the lock was
    // not taken or the database cannot be opened; fault(), failure(),
    // damage() and openError() then say why, and the view is empty. A
    // history that may only be read (the file or its folder cannot be
    // written, the lock holds it for reading, or `access` says so) opens
    // for reading: readOnly() says why, and no search's marks are kept.
    bool open(const store::LockOutcome& held, store::Access access);
    bool isOpen() const { return store_.isOpen(); }
    bool writable() const { return store_.isOpen() && !store_.readOnly(); }
    store::ReadOnlyCause readOnly() const { return store_.readOnlyCause(); }
    HistoryFault fault() const { return fault_; }
    store::Failure failure() const { return failure_; }
    store::Damage damage() const { return damage_; }
    // Damage::Draws: the first stored draw that is no draw.
    const std::optional<draw::FaultyDraw>& faultyDraw() const { return faultyDraw_; }
    const std::string& openError() const { return openError_; }
    std::filesystem::path databasePath() const { return store_.databasePath(); }
    const std::filesystem::path& folder() const { return store_.folder(); }
    HistoryStatus status() const;

    // The database and the searches' columns, for the commands of the core.
    store::HistoryStore& store() { return store_; }
    search::ColumnCache& columnCache() { return columnCache_; }
    // Steps into every compaction of the history from now on (tests).
    void setCompactionPause(store::CompactionPause pause) { store_.setCompactionPause(std::move(pause)); }

    // The read view as of the last change followed.
    const store::Snapshot& view() const { return *view_; }
    // The same, to be shown by another thread: it never changes.
    std::shared_ptr<const store::Snapshot> sharedView() const { return view_; }

    // Reads what the view needs to follow `asked`, no more: the new rows of
    // an append, nothing for a deletion. Should another program have written
    // to the database since the view last followed it, the whole view is
    // read instead.
    ChangeRead read(const HistoryChange& asked);
    // A whole read, when another program wrote to the database since the
    // view last followed it; none when the view still follows it.
    std::optional<ChangeRead> catchUp();
    // The view follows what `read` read (which must have read it); the news
    // has the new view.
    void follow(ChangeRead&& read);

    // Before a command: the marks of the last search are written (a search
    // run again is news), and the view catches up with what another program
    // wrote meanwhile. A failure is for the caller to tell; the command must
    // then not run.
    Settled settle();
    // The one change path of the commands: after a write committed, the view
    // follows `change` with at most one read (a whole read when another
    // program wrote meanwhile); a read that fails is news.
    void changed(const HistoryChange& change);
    // The same after a write that compacted the file, unless the compacted
    // file failed its check: then the database is closed without another
    // read or write.
    void changedAndCompacted(const HistoryChange& change, const Compaction& compaction);
    // The work left for a quiet moment: the marks of the last search written
    // (a search run again, or marks lost, is news), and the log folded in.
    void writeMarksAndCheckpoint();
    // What the window must be told since the last call, taken out.
    HistoryNews takeNews();

    // Writes the marks of the last search, if any are waiting, waiting up
    // to `lockWaitMs` for a lock another program holds: they are written
    // once, whatever happens.
    MarksWritten writeMarks(int lockWaitMs = store::kBusyTimeoutMs);
    // Keeps a search's marks to be written later; false when the history may
    // only be read, which keeps none (the search's result is shown, and what
    // it would leave in the file is not written).
    bool keepMarks(search::PendingMarks marks);
    // Folds what it can of the log into the file without waiting for another
    // program; what it cannot stays safe in the log.
    void checkpoint();
    // A compaction found the file damaged (`detail`): it is closed without
    // another read or write.
    void closeDamaged(const std::string& detail);
    // At the end, once the marks are written (writeMarks()): marks still
    // waiting are forgotten, the log is folded into the file and the
    // database closed. What could not be done: folding the log in (which
    // then holds part of the history and stays beside the file).
    Closed close();
    // The end of the program's hold: the marks of the last search written,
    // waiting up to `lockWaitMs` for a lock another program holds, then
    // close(). What could not be done: the marks, or folding the log in.
    Closed closeWritingMarks(int lockWaitMs);

private:
    // The count of other connections' commits that the view reflects, when
    // it still follows the database: the same connection, and no commit of
    // another connection since (the data version counts only those; our own
    // writes the view follows change by change). None otherwise.
    std::optional<int64_t> followedVersion();
    void noteFollows(int64_t version);
    // The read of `asked`; throws StoreError when the history cannot be read.
    ChangeRead readFor(const HistoryChange& asked);
    ChangeRead failedRead(const store::StoreError& e);
    void closeUnwritten(HistoryFault fault, const std::exception& e);
    // Throws a StoreError of damaged draws when `rows`, read after a draw of
    // `issueBefore`, hold a draw that no draw can be.
    void checkDraws(std::span<const DrawRow> rows, std::optional<int32_t> issueBefore);

    store::HistoryStore store_;
    HistoryFault fault_ = HistoryFault::None;
    store::Failure failure_ = store::Failure::Other;
    store::Damage damage_ = store::Damage::None;
    std::optional<draw::FaultyDraw> faultyDraw_;
    std::string openError_;
    std::shared_ptr<const store::Snapshot> view_ = std::make_shared<const store::Snapshot>();
    std::unique_ptr<store::ConnectionToken> viewConnection_;
    std::optional<int64_t> viewVersion_;
    search::ColumnCache columnCache_;
    search::PendingMarks marks_;
    HistoryNews news_;
};

}  // namespace qudrim::history
