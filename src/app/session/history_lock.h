// One program per history, for the window: the kernel's lock on the history
// database (store::HistoryFileLock), taken before the database is opened
// and held until the program ends, so that a second program started on the
// same program folder leaves the history to the first. A program that ends,
// however it ends, leaves nothing that could keep the next one out; the
// note beside the file only names the holder in the message of a second
// start.
#pragma once

#include "store/history_file_lock.h"

#include <QString>

#include <filesystem>

namespace qudrim::app {

class HistoryLock {
public:
    explicit HistoryLock(const std::filesystem::path& programFolder);

    // Taken or TakenReadOnly: this program holds the history until release()
    // or the end. HeldElsewhere: another running program has it, and nothing
    // of it may be touched. NotPossible: no lock could be taken (`error`,
    // `where`), and the history must not be opened.
    const store::LockOutcome& take();
    void release();
    bool held() const { return lock_.held(); }
    // What the last take came to.
    const store::LockOutcome& outcome() const { return outcome_; }

    // The note that names the holder.
    QString path() const;
    // Who holds it, as far as its note tells: for a message's detail.
    QString holder() const;

private:
    store::HistoryFileLock lock_;
    store::LockOutcome outcome_;
};

}  // namespace qudrim::app
