/*
 * Starts the thread in the constructor and runs queued jobs one at a time. A job is popped under
 * the mutex but run unlocked, so post() can add more meanwhile. The destructor sets ending_ and
 * joins. The loop returns only when the queue is empty as well.
 */
#include "app/session/history_worker.h"

namespace qudrim::app {

HistoryWorker::HistoryWorker(const std::filesystem::path& programFolder)
    : connection_(programFolder), thread_([this] { run(); })
{
}

HistoryWorker::~HistoryWorker()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HistoryWorker::post(Job job)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void HistoryWorker::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !jobs_.empty() || ending_; });
        if (jobs_.empty())
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job(connection_);
        lock.lock();
    }
}

}  // namespace qudrim::app
