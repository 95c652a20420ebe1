// The note beside the history that names the program holding its lock
// ("plenvox.mdb.lock"): the process, the program and the computer, for the
// message a second start shows. It is information only. The lock itself is
// the kernel's (history_file_lock.h); nothing the note holds, or whether it
// is there at all, decides who may open the history.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace qudrim::store {

// Who wrote a note, as far as it tells.
struct LockHolder {
    int64_t pid = 0;
    std::string program;
    std::string host;
};

class LockNote {
public:
    explicit LockNote(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& path() const { return file_; }

    // Replaces whatever lies at the path (a note nobody holds any more, or
    // bytes that are no note at all) with this process's own. Best effort:
    // a folder that takes no file, or a directory in the note's place,
    // leaves no note, and that is all.
    void write();
    // Takes away the note this object wrote, only while the path still
    // leads to that very file, saying what it said: a note another program
    // put there after ours went stays.
    void removeIfOwn();

    // What the note at `file` says; none when there is none, or when it does
    // not read as one (a leftover of any kind).
    static std::optional<LockHolder> read(const std::filesystem::path& file);

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
    };

    std::filesystem::path file_;
    std::optional<Identity> written_;
    std::string text_;
};

}  // namespace qudrim::store
