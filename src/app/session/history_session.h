// The history as the window holds it: its lock, and the open history of the
// core (history::HistoryConnection) with the database, the read view (every
// draw, ascending by issue, the copy the list, the next issue, the panel and
// the text export read), the columns the searches keep between runs and the
// work left for when the window is idle.
//
// Every command that changes the history says so through changed(), once,
// after its write committed; that is the one path by which the read view
// follows the database and by which the history list, the next issue and
// the panel hear of it. The commands that need the draws themselves (the
// text export, the trims, the online update) take them from view(), as the
// list shows them, never from the file.
//
// The history is this program's alone while it runs (HistoryLock). A file
// that fails its check, or a read that fails, is never shown as an empty
// history: the view keeps what it last read, and nothing more is written
// to the file.
#pragma once

#include "app/session/history_lock.h"
#include "history/compaction.h"
#include "history/history_connection.h"

#include <QObject>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>

class QTimer;

namespace qudrim::app {

using history::Closed;
using history::HistoryChange;
using history::HistoryFault;
using history::Settled;

class HistorySession final : public QObject {
    Q_OBJECT
public:
    explicit HistorySession(const std::filesystem::path& programFolder, QObject* parent = nullptr);
    // As close(), telling nobody of a failure.
    ~HistorySession() override;

    // One program per history: takes the kernel's lock on the history
    // database (creating the file, empty, when there is none), held until
    // close() or the end of this object. HeldElsewhere: another program has
    // the history, and nothing of it may be touched.
    const store::LockOutcome& lock() { return lock_.take(); }
    const store::LockOutcome& lockOutcome() const { return lock_.outcome(); }
    QString lockHolder() const { return lock_.holder(); }

    // Opens the history database (history::HistoryConnection::open), taking
    // the lock first unless lock() did. Without the lock nothing of the
    // history is opened, so nothing can be written. A history opened for
    // reading only refuses every command that would write, and a search
    // shows its result without writing its marks.
    bool open(store::Access access = store::Access::ReadWrite);
    bool isOpen() const { return connection_.isOpen(); }
    bool writable() const { return connection_.writable(); }
    store::ReadOnlyCause readOnly() const { return connection_.readOnly(); }
    HistoryFault fault() const { return connection_.fault(); }
    store::Failure failure() const { return connection_.failure(); }
    store::Damage damage() const { return connection_.damage(); }
    // Damage::Draws: the first stored draw that is no draw.
    const std::optional<draw::FaultyDraw>& faultyDraw() const { return connection_.faultyDraw(); }
    QString openError() const { return QString::fromStdString(connection_.openError()); }
    std::filesystem::path databasePath() const { return connection_.databasePath(); }
    const std::filesystem::path& folder() const { return connection_.folder(); }

    // The database and the searches' columns, handed to the core's commands
    // once the history has settled.
    store::HistoryStore& store() { return connection_.store(); }
    search::ColumnCache& columnCache() { return connection_.columnCache(); }
    // Steps into every compaction of the history from now on (tests).
    void setCompactionPause(store::CompactionPause pause) { connection_.setCompactionPause(std::move(pause)); }

    // The read view as of the last change.
    const store::Snapshot& view() const { return connection_.view(); }

    // The one change path. Brings the read view up to date with no more
    // reading than the change needs (at most one read of the history), asks
    // for the log to be folded in once the window is idle and tells the
    // window's parts. Should another program have written to the database
    // since the view last followed it, the whole view is read instead.
    void changed(const HistoryChange& change);
    // A search shown before its marks are written: they are written once the
    // window is idle, when the history settles before the next command, or
    // when the history closes, whichever comes first. The draws are as they
    // were.
    void keepMarks(search::PendingMarks marks);

    // Before a command of the window: the marks of the last search are
    // written, and the read view catches up with what another program wrote
    // meanwhile (the list, the next issue and the panel with it). A failure
    // is for the caller to tell; the command must then not run.
    Settled settle();

    // The change path of a command that compacted the file after its write:
    // as changed(), unless the compacted file failed its check; then the
    // database is closed without another read or write.
    void changedAndCompacted(const HistoryChange& change, const history::Compaction& compaction);

    // At the end: the marks of the last search are written, waiting up to
    // `lockWaitMs` for a lock another program holds; the log is folded into
    // the file, the database closed and the lock given up. What could not be
    // done: the marks, or folding the log in (which then holds part of the
    // history and stays beside the file).
    Closed close(int lockWaitMs);

signals:
    // Just before and just after the read view follows `change` (which may
    // be a whole new read where the command asked for less).
    void historyAboutToChange(const qudrim::history::HistoryChange& change);
    void historyChanged(const qudrim::history::HistoryChange& change);
    // The database had changed under the last search (another program wrote
    // to it): the search ran again as its marks were written, and this is
    // its result as the table now shows it.
    void searchRedone(std::shared_ptr<const qudrim::search::SearchResult> result);
    // The marks of the last search, due when the window was idle, could not
    // be written; `detail` is the database's account. The table is as it
    // was before that search.
    void marksFailed(const QString& detail, qudrim::store::Failure cause);
    // The view could not follow a command's change; it shows what it last
    // read. Unreadable: the database is closed.
    void viewFailed(const qudrim::history::Settled& failure);

private:
    // The view follows what was read, the window's parts told before and after.
    void follow(history::ChangeRead&& read);
    void whenIdle();
    void idleWork();
    // The marks written (a search redone told); the failure when they could not be.
    std::optional<history::MarksWritten> writeMarks(int lockWaitMs = store::kBusyTimeoutMs);

    // Given up last: the history is closed before another program may take it.
    HistoryLock lock_;
    history::HistoryConnection connection_;
    QTimer* idleTimer_ = nullptr;
};

}  // namespace qudrim::app
