#include "history/history_connection.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>

namespace qudrim::history {

namespace {

// A lock not taken, in the database's own terms, with the cause its errno
// tells: a folder that takes no new file, a full disk.
store::StoreError lockFailure(const store::LockOutcome& outcome, const std::filesystem::path& file)
{
    if (outcome.kind == store::LockOutcome::Kind::HeldElsewhere)
        return store::StoreError(file.string() + " is locked by another running program", store::Failure::Busy);
    const std::filesystem::path& where = outcome.where.empty() ? file : outcome.where;
    store::Failure failure = store::Failure::Other;
    switch (outcome.error) {
    case EACCES:
    case EPERM:
    case EROFS: failure = where == file ? store::Failure::NoAccess : store::Failure::ReadOnlyFolder; break;
    case ENOSPC:
    case EDQUOT: failure = store::Failure::DiskFull; break;
    default: break;
    }
    return store::StoreError("cannot lock " + where.string() + ": " + std::strerror(outcome.error), failure);
}

}  // namespace

HistoryConnection::HistoryConnection(const std::filesystem::path& programFolder) : store_(programFolder) {}

bool HistoryConnection::open(const store::LockOutcome& held, store::Access access)
{
    faultyDraw_.reset();
    if (!held.taken()) {
        closeUnwritten(HistoryFault::NotOpened, lockFailure(held, store_.databasePath()));
        view_ = std::make_shared<const store::Snapshot>();
        return false;
    }
    // A file this user may only read is held for reading, and opens so.
    if (held.kind == store::LockOutcome::Kind::TakenReadOnly)
        access = store::Access::ReadOnly;
    try {
        // The draws are checked before the program uses the file, by the
        // look that leaves it and the files beside it untouched when it
        // fails, and again as the view is read should they differ from
        // those looked at (another program wrote in between).
        std::optional<store::Snapshot> looked;
        store_.open(access, [this, &looked](store::Snapshot&& view) {
            checkDraws(view.rows(), std::nullopt);
            looked = std::move(view);
        });
        // The count of others' commits first, in the same read transaction
        // as the draws: a commit after the read shows as a new count.
        store::ViewRead read = store_.readView();
        if (!looked || read.view.rows() != looked->rows())
            checkDraws(read.view.rows(), std::nullopt);
        view_ = std::make_shared<const store::Snapshot>(std::move(read.view));
        noteFollows(read.dataVersion);
        fault_ = HistoryFault::None;
        openError_.clear();
    } catch (const std::exception& e) {
        const auto* storeError = dynamic_cast<const store::StoreError*>(&e);
        closeUnwritten(storeError && storeError->damaged() ? HistoryFault::Damaged : HistoryFault::NotOpened, e);
        view_ = std::make_shared<const store::Snapshot>();
    }
    return store_.isOpen();
}

void HistoryConnection::checkDraws(std::span<const DrawRow> rows, std::optional<int32_t> issueBefore)
{
    if (const auto faulty = draw::firstFaultyDraw(rows, issueBefore)) {
        faultyDraw_ = faulty;
        throw store::damagedFile(store_.databasePath().string() + " is damaged: " + draw::describeFault(*faulty),
                                 store::Damage::Draws);
    }
}

void HistoryConnection::closeDamaged(const std::string& detail)
{
    closeUnwritten(HistoryFault::Damaged, store::damagedFile(detail));
}

void HistoryConnection::closeUnwritten(HistoryFault fault, const std::exception& e)
{
    marks_.discard();
    columnCache_.invalidate();
    store_.abandon();
    viewVersion_.reset();
    fault_ = fault;
    openError_ = e.what();
    failure_ = store::failureOf(e);
    const auto* storeError = dynamic_cast<const store::StoreError*>(&e);
    damage_ = storeError ? storeError->damage() : store::Damage::None;
}

ChangeRead HistoryConnection::failedRead(const store::StoreError& e)
{
    ChangeRead failed;
    failed.detail = e.what();
    failed.failure = e.failure();
    if (e.busy()) {
        // Another program holds the file: the view reads anew next time.
        viewVersion_.reset();
        failed.fault = Settled::Fault::Busy;
        return failed;
    }
    // A read SQLite could not make is told as such; a read that holds a draw
    // no draw can be is damage found for certain.
    closeUnwritten(e.damage() == store::Damage::Draws ? HistoryFault::Damaged : HistoryFault::Unreadable, e);
    failed.fault = Settled::Fault::Unreadable;
    return failed;
}

std::optional<int64_t> HistoryConnection::followedVersion()
{
    if (!store_.isOpen() || !viewConnection_ || !viewConnection_->isOn(store_.db()) || !viewVersion_)
        return std::nullopt;
    const int64_t now = store_.db().dataVersion();
    if (now != *viewVersion_)
        return std::nullopt;
    return now;
}

void HistoryConnection::noteFollows(int64_t version)
{
    if (!viewConnection_ || !viewConnection_->isOn(store_.db()))
        viewConnection_ = std::make_unique<store::ConnectionToken>(store_.db());
    viewVersion_ = version;
}

ChangeRead HistoryConnection::read(const HistoryChange& asked)
{
    try {
        return readFor(asked);
    } catch (const store::StoreError& e) {
        return failedRead(e);
    }
}

std::optional<ChangeRead> HistoryConnection::catchUp()
{
    try {
        if (followedVersion())
            return std::nullopt;
    } catch (const store::StoreError& e) {
        return failedRead(e);
    }
    return read(HistoryChange::replaced());
}

ChangeRead HistoryConnection::readFor(const HistoryChange& asked)
{
    ChangeRead r;
    r.change = asked;
    // Read before anything else: what another program commits after this
    // shows as a new count the next time.
    std::optional<int64_t> version = followedVersion();
    // Another program's commits since the view last followed the database,
    // or a connection opened anew: only a whole read is sure to be right.
    if (!version) {
        r.change.rows = HistoryChange::Rows::Replaced;
        // The history differs from what the window shows anywhere, but an
        // emptied history found empty still shows only in the list.
        if (asked.rows != HistoryChange::Rows::Emptied)
            r.change.shown = HistoryChange::Shown::Everything;
    }
    if (r.change.rows == HistoryChange::Rows::Appended) {
        // Only the new rows are read; should that fail, the whole view is.
        try {
            r.rows = store_.lastRows(r.change.appended);
            r.change.appended = static_cast<int>(r.rows.size());
        } catch (const store::StoreError&) {
            r.change.rows = HistoryChange::Rows::Replaced;
        }
        if (r.change.rows == HistoryChange::Rows::Appended) {
            const DrawRow* last = view_->last();
            checkDraws(r.rows, last ? std::optional<int32_t>(last->issue) : std::nullopt);
        }
    }
    if (r.change.rows == HistoryChange::Rows::Replaced) {
        store::ViewRead whole = store_.readView();
        checkDraws(whole.view.rows(), std::nullopt);
        version = whole.dataVersion;
        r.rows = std::move(whole.view).takeRows();
        if (asked.rows == HistoryChange::Rows::Emptied && r.rows.empty())
            r.change.rows = HistoryChange::Rows::Emptied;
        else if (asked.rows == HistoryChange::Rows::Emptied)
            r.change.shown = HistoryChange::Shown::Everything;
    }
    r.dataVersion = *version;
    return r;
}

void HistoryConnection::follow(ChangeRead&& read)
{
    // A view never changes once made: the one who shows the last one may be
    // reading it while this one is made.
    // The same rows keep the view there is.
    std::shared_ptr<const store::Snapshot> next;
    switch (read.change.rows) {
    case HistoryChange::Rows::Unchanged: next = view_; break;
    case HistoryChange::Rows::Appended: {
        auto appended = std::make_shared<store::Snapshot>(*view_);
        appended->append(std::move(read.rows));
        next = std::move(appended);
        break;
    }
    case HistoryChange::Rows::LastRemoved: {
        auto shorter = std::make_shared<store::Snapshot>(*view_);
        shorter->removeLast();
        next = std::move(shorter);
        break;
    }
    case HistoryChange::Rows::Emptied: next = std::make_shared<store::Snapshot>(); break;
    case HistoryChange::Rows::Replaced: next = std::make_shared<store::Snapshot>(std::move(read.rows)); break;
    }
    view_ = std::move(next);
    noteFollows(read.dataVersion);
    news_.followed.push_back({read.change, view_});
}

Settled HistoryConnection::settle()
{
    const MarksWritten written = writeMarks();
    if (written.fault != MarksWritten::Fault::None)
        return {Settled::Fault::MarksNotWritten, written.detail, written.failure};
    if (!isOpen())
        return {};
    std::optional<ChangeRead> read = catchUp();
    if (!read)
        return {};
    if (!read->ok())
        return {read->fault, read->detail, read->failure};
    follow(std::move(*read));
    return {};
}

void HistoryConnection::changed(const HistoryChange& asked)
{
    if (!isOpen())
        return;
    ChangeRead read = this->read(asked);
    if (!read.ok()) {
        news_.viewFailed = Settled{read.fault, read.detail, read.failure};
        return;
    }
    follow(std::move(read));
}

void HistoryConnection::changedAndCompacted(const HistoryChange& change, const Compaction& compaction)
{
    if (compaction.fault == CompactionFault::Damaged) {
        closeDamaged(compaction.detail);
        return;
    }
    changed(change);
}

void HistoryConnection::writeMarksAndCheckpoint()
{
    const MarksWritten written = writeMarks();
    if (written.fault != MarksWritten::Fault::None)
        news_.marksLost = written;
    checkpoint();
}

HistoryNews HistoryConnection::takeNews() { return std::exchange(news_, {}); }

HistoryStatus HistoryConnection::status() const
{
    return {isOpen(), writable(),  readOnly(), fault_,         failure_,
            damage_,  faultyDraw_, openError_, databasePath(), folder()};
}

MarksWritten HistoryConnection::writeMarks(int lockWaitMs)
{
    MarksWritten written;
    if (marks_.empty())
        return written;
    // Taken out first: whatever happens, these marks are written once.
    search::PendingMarks marks = std::move(marks_);
    if (!store_.isOpen()) {
        marks.discard();
        return written;
    }
    const bool waitOtherwise = lockWaitMs != store::kBusyTimeoutMs;
    if (waitOtherwise)
        store_.db().setBusyTimeout(lockWaitMs);
    try {
        // The database had changed under the search: the search ran again
        // as its marks were written, and its result is news.
        if (auto redone = marks.commit(store_.db()))
            news_.redone = std::move(*redone);
    } catch (const std::exception& e) {
        written.fault = MarksWritten::Fault::NotWritten;
        written.detail = e.what();
        written.failure = store::failureOf(e);
    }
    if (waitOtherwise)
        store_.db().setBusyTimeout(store::kBusyTimeoutMs);
    return written;
}

bool HistoryConnection::keepMarks(search::PendingMarks marks)
{
    if (!writable()) {
        marks.discard();
        return false;
    }
    marks_ = std::move(marks);
    return true;
}

void HistoryConnection::checkpoint()
{
    if (!writable())
        return;
    try {
        // Passive: never waits for another program that has the file open;
        // what it cannot copy now stays safe in the log for the next one.
        store_.checkpoint(store::CheckpointMode::Passive);
    } catch (const std::exception&) {
        // Nothing is lost: every commit is whole in the log, and the next
        // change, the log limit or closing the history folds it in.
    }
}

Closed HistoryConnection::closeWritingMarks(int lockWaitMs)
{
    const MarksWritten written = writeMarks(lockWaitMs);
    Closed closed = close();
    if (written.fault != MarksWritten::Fault::None) {
        closed.marksLost = written.detail;
        closed.marksFailure = written.failure;
    }
    return closed;
}

Closed HistoryConnection::close()
{
    Closed closed;
    marks_.discard();
    if (const auto kept = store_.close()) {
        closed.logKept = kept->what();
        closed.logFailure = kept->failure();
    }
    return closed;
}

}  // namespace qudrim::history
