/*
 * Runs the window's side of the history. Commands queue in commands_ and take turns. Each turn's
 * jobs go through start() to the HistoryWorker's thread, and come back as queued calls to
 * deliver(), which pops answers_ in the same order, tells the news and then runs the answer.
 * inTurn_, running_ and awaited_ together decide when a turn ends: only after its start, and every
 * answer running inside it, has returned and no awaited job is left. A zero-interval single-shot
 * timer posts the marks-and-checkpoint work once the event queue drains. Closing drops the queued
 * commands, and closeHere() gives up the lock only after the worker has closed the connection.
 */
#include "app/session/history_session.h"

#include <QApplication>
#include <QMetaObject>

namespace qudrim::app {

HistorySession::HistorySession(const std::filesystem::path& programFolder, QObject* parent)
    : QObject(parent), lock_(programFolder), worker_(programFolder)
{
    // Blocks on the worker until the connection has answered, so status_ is known before any
    // command or open() is given.
    status_ = worker_.call([](HistoryConnection& connection) { return connection.status(); });
    idleTimer_.setSingleShot(true);
    // Zero interval with single shot: it fires once the events already queued are handled, and
    // start() on an active timer only pushes it back.
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, [this] {
        // Once closing, the close job itself writes the marks, so the idle write is not posted.
        if (!closing_)
            post([](HistoryConnection& connection) { connection.writeMarksAndCheckpoint(); });
    });
}

HistorySession::~HistorySession()
{
    // The window is going: nothing is left to be told of a failure.
    blockSignals(true);
    // call() runs after every job already queued on the worker, but their answers never come,
    // because answers_ is cleared first.
    closeNow(store::kBusyTimeoutMs);
}

bool HistorySession::open(store::Access access)
{
    // Taken on the window's thread before the job is queued; the outcome is copied into the job,
    // and the connection's open() decides from it what may be opened.
    const store::LockOutcome held = lock_.take();
    const auto opened = worker_.call([held, access](HistoryConnection& connection) {
        connection.open(held, access);
        return std::make_pair(connection.status(), connection.sharedView());
    });
    status_ = opened.first;
    view_ = opened.second;
    return status_.open;
}

void HistorySession::setCompactionPause(store::CompactionPause pause)
{
    worker_.post([pause = std::move(pause)](HistoryConnection& connection) { connection.setCompactionPause(pause); });
}

// ---------------------------------------------------------------- the commands' turns

bool HistorySession::settled() const { return answered() && !idleTimer_.isActive(); }

void HistorySession::command(std::function<void()> start)
{
    // After close() or closeNow(), a new command is dropped without running.
    if (closing_)
        return;
    commands_.push_back(std::move(start));
    nextTurn();
}

void HistorySession::nextTurn()
{
    // Re-entry guard: a command given from inside a running command or answer is only queued, and
    // starts when endTurnIfDone() ends the current turn.
    if (inTurn_ || commands_.empty())
        return;
    std::function<void()> start = std::move(commands_.front());
    commands_.pop_front();
    inTurn_ = true;
    runGuarded(start);
}

void HistorySession::runGuarded(const std::function<void()>& step)
{
    // running_ counts nested steps on the window's thread, so endTurnIfDone() below does nothing
    // until the outermost one has returned.
    ++running_;
    step();
    --running_;
    endTurnIfDone();
}

void HistorySession::endTurnIfDone()
{
    // Example: a start that calls run() twice leaves awaited_ at 2, so the turn ends only in the
    // second deliver(), once awaited_ is 0 and running_ is back to 0.
    if (!inTurn_ || running_ > 0 || awaited_ > 0)
        return;
    inTurn_ = false;
    // The next command waits for no event: it starts as this one ends.
    nextTurn();
    if (settled())
        emit settledNow();
}

// ---------------------------------------------------------------- the jobs

void HistorySession::start(std::function<void(HistoryConnection&)> job, std::function<void()> answer, bool awaited)
{
    // Pushed before the job is posted: the worker finishes jobs in order, so deliver()'s front()
    // is always the entry of the job just done.
    answers_.push_back({std::move(answer), awaited});
    // The cursor tells that the command the user gave is being worked on.
    if (awaited && awaited_++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    worker_.post([this, job = std::move(job)](HistoryConnection& connection) {
        job(connection);
        // The news sits behind a shared_ptr so the queued lambda stays copyable, and deliver() may
        // move out of it.
        auto news = std::make_shared<history::HistoryNews>(connection.takeNews());
        // Queued to this object, so deliver() runs on the window's thread; the status is read on
        // the worker right after the job.
        QMetaObject::invokeMethod(
            this, [this, status = connection.status(), news] { deliver(status, *news); }, Qt::QueuedConnection);
    });
}

void HistorySession::post(std::function<void(HistoryConnection&)> job) { start(std::move(job), {}, false); }

void HistorySession::deliver(const history::HistoryStatus& status, history::HistoryNews& news)
{
    // Closed at once meanwhile: nothing is answered any more.
    if (answers_.empty())
        return;
    const Awaiting next = std::move(answers_.front());
    answers_.pop_front();
    const std::function<void()>& answer = next.answer;
    const bool awaited = next.awaited;
    status_ = status;
    // The log is folded in after every change once the window is idle.
    if (!news.followed.empty() && status_.writable)
        writeMarksLater();
    // The cursor is restored before tell() and the answer, so a warning they show is not under the
    // busy cursor.
    if (awaited && --awaited_ == 0)
        QApplication::restoreOverrideCursor();
    // Holds running_ above zero, so a turn started or ended from inside the signals or the answer
    // is not finished before this answer returns.
    ++running_;
    tell(news);
    if (answer)
        answer();
    --running_;
    endTurnIfDone();
    if (settled())
        emit settledNow();
}

void HistorySession::tell(history::HistoryNews& news)
{
    if (news.redone)
        emit searchRedone(std::make_shared<const search::SearchResult>(std::move(*news.redone)));
    if (news.marksLost)
        emit marksFailed(QString::fromStdString(news.marksLost->detail), news.marksLost->failure);
    // view_ is replaced between the two signals, so a receiver of historyAboutToChange still reads
    // the old view.
    for (history::Followed& followed : news.followed) {
        emit historyAboutToChange(followed.change);
        view_ = std::move(followed.view);
        emit historyChanged(followed.change);
    }
    if (news.viewFailed)
        emit viewFailed(*news.viewFailed);
}

void HistorySession::settle(std::function<void(const Settled&)> answer)
{
    run([](HistoryConnection& connection) { return connection.settle(); }, std::move(answer));
}

void HistorySession::writeMarksLater() { idleTimer_.start(); }

// ---------------------------------------------------------------- the end

void HistorySession::close(int lockWaitMs, std::function<void(const Closed&)> answer)
{
    if (closing_)
        return;
    // What the user asked for and that has not begun is not begun any more.
    commands_.clear();
    // The close becomes the only queued command; closing_ is set after it is pushed, so command()
    // refuses anything given later.
    commands_.push_back([this, lockWaitMs, answer = std::move(answer)] {
        run([lockWaitMs](HistoryConnection& connection) { return connection.closeWritingMarks(lockWaitMs); },
            [this, answer](const Closed& closed) {
                closeHere(closed);
                answer(closed);
            });
    });
    closing_ = true;
    nextTurn();
}

Closed HistorySession::closeNow(int lockWaitMs)
{
    commands_.clear();
    closing_ = true;
    idleTimer_.stop();
    // No answer comes any more: the cursor the commands waited under goes.
    if (awaited_ > 0)
        QApplication::restoreOverrideCursor();
    awaited_ = 0;
    answers_.clear();
    // A second close returns an empty Closed without touching the worker.
    if (closed_)
        return {};
    const Closed closed = worker_.call([lockWaitMs](HistoryConnection& connection) {
        // A connection that never opened is only closed; there are no marks to write.
        return connection.isOpen() ? connection.closeWritingMarks(lockWaitMs) : connection.close();
    });
    closeHere(closed);
    return closed;
}

void HistorySession::closeHere(const Closed&)
{
    closed_ = true;
    status_.open = false;
    status_.writable = false;
    // Only now: SQLite's connection is closed, and with it its descriptors.
    lock_.release();
}

}  // namespace qudrim::app
