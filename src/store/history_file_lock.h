// One program per history: a lock the kernel holds on the history database
// file itself for the program that took it, and drops the moment that
// program ends, however it ends. No file left behind can take its place or
// stand in its way, and removing a file cannot take it from its holder.
//
// It is an open-file-description lock on one byte of "plenvox.mdb" that
// SQLite's own locking never uses, so that it neither meets SQLite's locks
// nor keeps another program (the sqlite3 tool, say) from the file. Mind
// POSIX locks: closing any descriptor of a file drops every fcntl lock the
// process holds on it, SQLite's included. The descriptor of this lock is
// therefore opened before SQLite opens the file and closed only after
// SQLite's connection is closed: release() comes last.
#pragma once

#include "store/lock_note.h"

#include <filesystem>
#include <optional>

namespace qudrim::store {

// Beside "plenvox.mdb": names the holder for the message of a second start.
inline constexpr const char* kLockNoteFileName = "plenvox.mdb.lock";

// The byte locked: inside the page from 1 GiB on that SQLite never stores
// data in, beyond the bytes its own locks use (0x40000000 to 0x40000201).
inline constexpr long kHistoryLockByte = 0x40000400;

// What taking the lock came to.
struct LockOutcome {
    enum class Kind {
        Taken,          // held for writing: this program alone writes the history until release()
        TakenReadOnly,  // the file may only be read by this user: held for reading, the history is read only
        HeldElsewhere,  // another running program holds it; nothing was written
        NotPossible,    // no lock: the history must not be opened (`error`, `where`)
    };
    Kind kind = Kind::NotPossible;
    // errno: NotPossible, of the step that failed; TakenReadOnly, why the
    // file could not be opened for writing (EACCES, EROFS, EPERM).
    int error = 0;
    // NotPossible: the folder where the file could not be created, or the
    // file that could not be opened or locked.
    std::filesystem::path where;
    // Taken: there was no history file; this take created it, empty, and
    // nobody else can have written to it. An empty file that was there
    // already is not this.
    bool createdNow = false;
    // HeldElsewhere: the holder as its note tells, when it reads as one.
    std::optional<LockHolder> holder;

    bool taken() const { return kind == Kind::Taken || kind == Kind::TakenReadOnly; }
};

class HistoryFileLock {
public:
    // `databaseFile` is "plenvox.mdb"; its note lies beside it.
    explicit HistoryFileLock(std::filesystem::path databaseFile);
    // As release().
    ~HistoryFileLock();
    HistoryFileLock(const HistoryFileLock&) = delete;
    HistoryFileLock& operator=(const HistoryFileLock&) = delete;

    // Takes the lock, creating the history file (empty) when there is none:
    // two first starts at once find one file, and one of them the lock. A
    // lock held already gives the outcome of the take that got it. The note
    // is written once the lock is held, never as a condition of it.
    LockOutcome take();
    // Takes the note away if it is still ours, then gives the lock up. Only
    // after the history's own connection is closed.
    void release();
    bool held() const { return fd_ >= 0; }

    const std::filesystem::path& databaseFile() const { return file_; }
    const std::filesystem::path& notePath() const { return note_.path(); }

private:
    LockOutcome lockOpened(int fd, short type, LockOutcome::Kind kind, int writeError, bool createdNow);
    LockOutcome hold(int fd, LockOutcome::Kind kind, int writeError, bool createdNow);
    std::optional<LockOutcome> createLocked();

    std::filesystem::path file_;
    LockNote note_;
    int fd_ = -1;
    LockOutcome outcome_;
};

}  // namespace qudrim::store
