#include "store/history_file_lock.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace qudrim::store {

namespace {

// Every descriptor of the history is closed on exec: a program the window
// starts (a browser, a text editor) must not go on holding the lock after
// the window has ended.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY;

std::filesystem::path noteBeside(const std::filesystem::path& file) { return file.parent_path() / kLockNoteFileName; }

bool lockByte(int fd, short type)
{
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kHistoryLockByte;
    range.l_len = 1;
    // An open-file-description lock: held by this descriptor, not by the
    // process, so that no other descriptor's close can drop it.
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool heldByAnother(int error) { return error == EAGAIN || error == EACCES; }

LockOutcome notPossible(int error, std::filesystem::path where)
{
    LockOutcome failed;
    failed.kind = LockOutcome::Kind::NotPossible;
    failed.error = error;
    failed.where = std::move(where);
    return failed;
}

}  // namespace

HistoryFileLock::HistoryFileLock(std::filesystem::path databaseFile)
    : file_(std::move(databaseFile)), note_(noteBeside(file_))
{
}

HistoryFileLock::~HistoryFileLock() { release(); }

LockOutcome HistoryFileLock::take()
{
    if (held())
        return outcome_;
    // Should another start create the file between two steps here, the
    // next round finds it; two rounds are all that can take.
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(file_.c_str(), O_RDWR | kOpenFlags);
        if (fd >= 0)
            return lockOpened(fd, F_WRLCK, LockOutcome::Kind::Taken, 0, false);
        const int writeError = errno;
        if (writeError == ENOENT) {
            if (std::optional<LockOutcome> created = createLocked())
                return *created;
            continue;
        }
        if (writeError == EACCES || writeError == EROFS || writeError == EPERM) {
            // A file this user may only read: a read lock keeps every writer
            // out for as long as the history is shown.
            const int readFd = ::open(file_.c_str(), O_RDONLY | kOpenFlags);
            if (readFd < 0)
                return notPossible(errno, file_);
            return lockOpened(readFd, F_RDLCK, LockOutcome::Kind::TakenReadOnly, writeError, false);
        }
        return notPossible(writeError, file_);
    }
    return notPossible(EAGAIN, file_);
}

LockOutcome HistoryFileLock::lockOpened(int fd, short type, LockOutcome::Kind kind, int writeError, bool createdNow)
{
    if (!lockByte(fd, type)) {
        const int error = errno;
        // This process has no connection to the file yet: closing drops
        // nothing of SQLite's.
        ::close(fd);
        if (!heldByAnother(error))
            return notPossible(error, file_);
        LockOutcome refused;
        refused.kind = LockOutcome::Kind::HeldElsewhere;
        refused.holder = LockNote::read(note_.path());
        return refused;
    }
    return hold(fd, kind, writeError, createdNow);
}

LockOutcome HistoryFileLock::hold(int fd, LockOutcome::Kind kind, int writeError, bool createdNow)
{
    fd_ = fd;
    outcome_ = LockOutcome{};
    outcome_.kind = kind;
    outcome_.error = writeError;
    outcome_.createdNow = createdNow;
    note_.write();
    return outcome_;
}

// The file is made under a name of this process's own and locked before it
// is linked into place: another start finds either no file or a file that
// is locked already, never one it could take for a history left empty.
// None when another start put its file there first.
std::optional<LockOutcome> HistoryFileLock::createLocked()
{
    std::filesystem::path fresh = file_;
    fresh += "." + std::to_string(::getpid()) + ".new";
    int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | kOpenFlags, 0644);
    if (fd < 0)
        return notPossible(errno, file_.parent_path());
    if (!lockByte(fd, F_WRLCK)) {
        const int error = errno;
        ::close(fd);
        ::unlink(fresh.c_str());
        return notPossible(error, file_);
    }
    const bool linked = ::link(fresh.c_str(), file_.c_str()) == 0;
    const int linkError = errno;
    ::unlink(fresh.c_str());
    if (linked)
        return hold(fd, LockOutcome::Kind::Taken, 0, true);
    ::close(fd);
    if (linkError == EEXIST)
        return std::nullopt;
    // A file system without hard links (FAT, exFAT): the file is created in
    // its place and locked a moment later.
    fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return std::nullopt;
        return notPossible(errno, file_.parent_path());
    }
    return lockOpened(fd, F_WRLCK, LockOutcome::Kind::Taken, 0, true);
}

void HistoryFileLock::release()
{
    if (!held())
        return;
    note_.removeIfOwn();
    ::close(fd_);
    fd_ = -1;
    outcome_ = LockOutcome{};
}

}  // namespace qudrim::store
