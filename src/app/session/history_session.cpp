#include "app/session/history_session.h"

#include <QTimer>

namespace qudrim::app {

HistorySession::HistorySession(const std::filesystem::path& programFolder, QObject* parent)
    : QObject(parent), lock_(programFolder), connection_(programFolder), idleTimer_(new QTimer(this))
{
    idleTimer_->setSingleShot(true);
    // A zero interval fires once the events already waiting are handled.
    idleTimer_->setInterval(0);
    connect(idleTimer_, &QTimer::timeout, this, &HistorySession::idleWork);
}

HistorySession::~HistorySession()
{
    // The window is going: nothing is left to be told of a failure.
    blockSignals(true);
    close(store::kBusyTimeoutMs);
}

bool HistorySession::open(store::Access access) { return connection_.open(lock_.take(), access); }

Closed HistorySession::close(int lockWaitMs)
{
    const auto marks = writeMarks(lockWaitMs);
    Closed closed = connection_.close();
    if (marks) {
        closed.marksLost = marks->detail;
        closed.marksFailure = marks->failure;
    }
    lock_.release();
    return closed;
}

void HistorySession::keepMarks(search::PendingMarks marks)
{
    if (const auto failed = writeMarks())
        emit marksFailed(QString::fromStdString(failed->detail), failed->failure);
    if (connection_.keepMarks(std::move(marks)))
        whenIdle();
}

std::optional<history::MarksWritten> HistorySession::writeMarks(int lockWaitMs)
{
    history::MarksWritten written = connection_.writeMarks(lockWaitMs);
    if (written.redone)
        emit searchRedone(std::make_shared<const search::SearchResult>(std::move(*written.redone)));
    if (written.fault == history::MarksWritten::Fault::None)
        return std::nullopt;
    return written;
}

Settled HistorySession::settle()
{
    if (const auto failed = writeMarks())
        return {Settled::Fault::MarksNotWritten, failed->detail, failed->failure};
    if (!isOpen())
        return {};
    std::optional<history::ChangeRead> read = connection_.catchUp();
    if (!read)
        return {};
    if (!read->ok())
        return {read->fault, read->detail, read->failure};
    follow(std::move(*read));
    return {};
}

void HistorySession::changedAndCompacted(const HistoryChange& change, const history::Compaction& compaction)
{
    if (compaction.fault == history::CompactionFault::Damaged) {
        connection_.closeDamaged(compaction.detail);
        return;
    }
    changed(change);
}

void HistorySession::changed(const HistoryChange& asked)
{
    if (!isOpen())
        return;
    history::ChangeRead read = connection_.read(asked);
    if (!read.ok()) {
        emit viewFailed({read.fault, read.detail, read.failure});
        return;
    }
    follow(std::move(read));
}

void HistorySession::follow(history::ChangeRead&& read)
{
    const HistoryChange change = read.change;
    emit historyAboutToChange(change);
    connection_.follow(std::move(read));
    whenIdle();
    emit historyChanged(change);
}

void HistorySession::whenIdle() { idleTimer_->start(); }

void HistorySession::idleWork()
{
    if (const auto failed = writeMarks())
        emit marksFailed(QString::fromStdString(failed->detail), failed->failure);
    connection_.checkpoint();
}

}  // namespace qudrim::app
