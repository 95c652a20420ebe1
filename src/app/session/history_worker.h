// The thread that owns the history's one SQLite connection
// (history::HistoryConnection: the database, the read view, the columns the
// searches keep, the marks not yet written) and runs the history's work on
// it, one job after another in the order they were given. Nothing else
// touches the connection: one queue and one connection, so every job sees
// every write of the jobs before it, and the database's count of other
// connections' commits counts only another program's.
#pragma once

#include "history/history_connection.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

namespace qudrim::app {

class HistoryWorker {
public:
    using Job = std::function<void(history::HistoryConnection&)>;

    explicit HistoryWorker(const std::filesystem::path& programFolder);
    // Runs every job given, then ends the thread.
    ~HistoryWorker();
    HistoryWorker(const HistoryWorker&) = delete;
    HistoryWorker& operator=(const HistoryWorker&) = delete;

    // Runs `job` on the history's thread once every job given before it has run.
    void post(Job job);

    // Runs `job` after every job given before it and waits for its result:
    // at start-up, before the window shows, and at its very end.
    template <class F> auto call(F job) -> std::invoke_result_t<F&, history::HistoryConnection&>
    {
        using R = std::invoke_result_t<F&, history::HistoryConnection&>;
        std::packaged_task<R(history::HistoryConnection&)> task(std::move(job));
        std::future<R> result = task.get_future();
        auto shared = std::make_shared<decltype(task)>(std::move(task));
        post([shared](history::HistoryConnection& connection) { (*shared)(connection); });
        return result.get();
    }

private:
    void run();

    history::HistoryConnection connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool ending_ = false;
    // Last: it starts once everything it uses is there.
    std::thread thread_;
};

}  // namespace qudrim::app
