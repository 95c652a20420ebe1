/*
 * Holds the lock on the history database file in the program folder. It keeps the outcome of the
 * last take, so holder can describe who has the file open.
 */
#include "app/session/history_lock.h"

#include "app/desktop/file_paths.h"
#include "store/history_store.h"

namespace qudrim::app {

HistoryLock::HistoryLock(const std::filesystem::path& programFolder) : lock_(programFolder / store::kDatabaseFileName)
{
}

const store::LockOutcome& HistoryLock::take()
{
    outcome_ = lock_.take();
    return outcome_;
}

void HistoryLock::release() { lock_.release(); }

QString HistoryLock::path() const { return toQString(lock_.notePath()); }

QString HistoryLock::holder() const
{
    const auto& known = outcome_.holder;
    // When no holder is known, the message names only the database file.
    if (!known)
        return QStringLiteral("另一个正在运行的程序锁定了历史数据库文件 %1。").arg(toQString(lock_.databaseFile()));
    // Each arg fills the lowest marker left: the path goes to %1 and the pid to %2, then the
    // program to %3 and the host to %4.
    return QStringLiteral("锁文件：%1；打开历史的程序：%4 上的进程 %2（%3）。")
        .arg(path())
        .arg(known->pid)
        .arg(QString::fromStdString(known->program), QString::fromStdString(known->host));
}

}  // namespace qudrim::app
