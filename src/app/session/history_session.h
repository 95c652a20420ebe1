// The history as the window holds it: its lock, and the thread that owns the
// open history of the core (HistoryWorker with history::HistoryConnection:
// the database, the read view, the columns the searches keep between runs,
// the marks of the last search not yet written).
//
// The window's thread never touches the database. It gives the history's
// work to that thread as jobs (run(), post()), in the order the user asked
// for it, and goes on answering the user meanwhile; each job's answer comes
// back to the window's thread with what the job did to the history, which
// the window's parts are told first: the read view (every draw, ascending
// by issue, the copy the list, the next issue, the panel and the exports
// read) is a shared view that never changes, replaced here by each new one
// the history's thread followed, between historyAboutToChange and
// historyChanged; and how the history stands (open, writable, the reason
// it is not) as of the job's end.
//
// The commands of the window take turns (command()): one runs only once
// the one before has ended, the answers of its jobs included, so a command
// clicked while another works waits for it. While a command waits for the
// history's thread the busy cursor shows.
//
// The history is this program's alone while it runs (HistoryLock): the lock
// is given up only after the database was closed. A file that fails its
// check, or a read that fails, is never shown as an empty history: the view
// keeps what it last read, and nothing more is written to the file.
#pragma once

#include "app/session/history_lock.h"
#include "app/session/history_worker.h"
#include "history/history_connection.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace qudrim::app {

using history::Closed;
using history::HistoryChange;
using history::HistoryConnection;
using history::HistoryFault;
using history::Settled;

class HistorySession final : public QObject {
    Q_OBJECT
public:
    explicit HistorySession(const std::filesystem::path& programFolder, QObject* parent = nullptr);
    // As closeNow(), telling nobody of a failure.
    ~HistorySession() override;

    // One program per history: takes the kernel's lock on the history
    // database (creating the file, empty, when there is none), held until
    // the history is closed or this object ends. HeldElsewhere: another
    // program has the history, and nothing of it may be touched.
    const store::LockOutcome& lock() { return lock_.take(); }
    const store::LockOutcome& lockOutcome() const { return lock_.outcome(); }
    QString lockHolder() const { return lock_.holder(); }

    // Opens the history database (history::HistoryConnection::open) on the
    // history's thread and waits for it, taking the lock first unless
    // lock() did: at start-up, before the window shows. Without the lock
    // nothing of the history is opened, so nothing can be written. A
    // history opened for reading only refuses every command that would
    // write, and a search shows its result without writing its marks.
    bool open(store::Access access = store::Access::ReadWrite);

    // How the history stood at the end of the last job answered.
    bool isOpen() const { return status_.open; }
    bool writable() const { return status_.writable; }
    store::ReadOnlyCause readOnly() const { return status_.readOnly; }
    HistoryFault fault() const { return status_.fault; }
    store::Failure failure() const { return status_.failure; }
    store::Damage damage() const { return status_.damage; }
    // Damage::Draws: the first stored draw that is no draw.
    const std::optional<draw::FaultyDraw>& faultyDraw() const { return status_.faultyDraw; }
    QString openError() const { return QString::fromStdString(status_.openError); }
    std::filesystem::path databasePath() const { return status_.databasePath; }
    const std::filesystem::path& folder() const { return status_.folder; }

    // The read view as of the last change the window was told of.
    const store::Snapshot& view() const { return *view_; }
    std::shared_ptr<const store::Snapshot> sharedView() const { return view_; }

    // A command of the window: `start` runs once every command given before
    // has ended. The command ends once `start` has returned and every job
    // it ran (run()) has been answered, their answers' own included.
    void command(std::function<void()> start);

    // Runs `job` on the history's thread after every job given before it,
    // then `answer` on the window's thread with what it returned, once the
    // window's parts have been told what the job did to the history. The
    // busy cursor shows while a command waits for it. Every step of a job
    // ends with the store's transaction committed or undone: a job left
    // waiting when the program is killed leaves the history as it was.
    template <class Job, class Answer> void run(Job job, Answer answer)
    {
        using R = std::invoke_result_t<Job&, HistoryConnection&>;
        if constexpr (std::is_void_v<R>) {
            start(std::move(job), std::move(answer), true);
        } else {
            // Made on the history's thread, read on the window's once the job is done.
            auto result = std::make_shared<std::optional<R>>();
            start([job = std::move(job),
                   result](HistoryConnection& connection) mutable { result->emplace(job(connection)); },
                  [answer = std::move(answer), result]() mutable { answer(std::move(**result)); }, true);
        }
    }
    // Work no command waits for, after every job given before it.
    void post(std::function<void(HistoryConnection&)> job);

    // The step before every command: the marks of the last search are
    // written, and the read view catches up with what another program wrote
    // meanwhile (the list, the next issue and the panel with it); then
    // `answer` with how that went. A failure is for the caller to tell; the
    // command must then not run.
    void settle(std::function<void(const Settled&)> answer);
    // Once the window is idle: the marks of a search just shown written, and
    // the log folded into the file, on the history's thread with no command
    // waiting for it.
    void writeMarksLater();

    // No command waiting or running, no job of the history's thread left
    // unanswered: what the window shows is the history as it stands. The
    // work left for when the window is idle may still wait.
    bool answered() const { return !inTurn_ && commands_.empty() && answers_.empty(); }
    // The same, and nothing left for when the window is idle either.
    bool settled() const;

    // At the end, as the window goes: the commands not yet begun are
    // dropped; once the one running has ended, the marks of the last search
    // are written (waiting up to `lockWaitMs` for a lock another program
    // holds), the log is folded into the file, the database closed, and
    // only then the lock given up; `answer` gets what could not be done: the
    // marks, or folding the log in (which then holds part of the history and
    // stays beside the file).
    void close(int lockWaitMs, std::function<void(const Closed&)> answer);
    // The same at once: every job given is run first, and nothing is
    // answered any more.
    Closed closeNow(int lockWaitMs);
    bool closed() const { return closed_; }

    // Steps into every compaction of the history from now on (tests); it
    // runs on the history's thread.
    void setCompactionPause(store::CompactionPause pause);

signals:
    // Just before and just after the read view follows `change` (which may
    // be a whole new read where the command asked for less).
    void historyAboutToChange(const qudrim::history::HistoryChange& change);
    void historyChanged(const qudrim::history::HistoryChange& change);
    // The database had changed under the last search (another program wrote
    // to it): the search ran again as its marks were written, and this is
    // its result as the table now shows it.
    void searchRedone(std::shared_ptr<const qudrim::search::SearchResult> result);
    // The marks of the last search, written with no command waiting, could
    // not be written; `detail` is the database's account. The table is as
    // it was before that search.
    void marksFailed(const QString& detail, qudrim::store::Failure cause);
    // The view could not follow a command's change; it shows what it last
    // read. Unreadable: the database is closed.
    void viewFailed(const qudrim::history::Settled& failure);
    // settled() has become true.
    void settledNow();

private:
    // `job` goes to the history's thread; `answer` stays on the window's
    // (what it holds is the window's and goes there), to run once the job
    // is done. The jobs end in the order they were given, and so do the
    // answers.
    void start(std::function<void(HistoryConnection&)> job, std::function<void()> answer, bool awaited);
    // On the window's thread: the job's news told, then its answer.
    void deliver(const history::HistoryStatus& status, history::HistoryNews& news);
    void tell(history::HistoryNews& news);
    void runGuarded(const std::function<void()>& step);
    void nextTurn();
    void endTurnIfDone();
    void closeHere(const Closed& closed);

    // Given up last: the history is closed before another program may take it.
    HistoryLock lock_;
    HistoryWorker worker_;
    history::HistoryStatus status_;
    std::shared_ptr<const store::Snapshot> view_ = std::make_shared<const store::Snapshot>();
    std::deque<std::function<void()>> commands_;
    struct Awaiting {
        std::function<void()> answer;
        bool awaited = false;
    };
    std::deque<Awaiting> answers_;  // one for each job given, in order
    bool inTurn_ = false;
    int running_ = 0;  // a command's start or an answer running on the window's thread
    int awaited_ = 0;  // jobs of the command in turn not yet answered
    bool closing_ = false;
    bool closed_ = false;
    // Fires once the events already waiting are handled: the window is idle.
    QTimer idleTimer_;
};

}  // namespace qudrim::app
