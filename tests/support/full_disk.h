// A full disk under one folder, for SQLite's files: while a FullDisk lives,
// every write by SQLite that would make a file in `folder` larger fails as
// it does on a full disk (ENOSPC), while writes within a file's present
// size still succeed. It goes through SQLite's own hook for replacing the
// system calls of its file layer (xSetSystemCall of the unix VFS), so it
// needs neither a small file system nor the rights to mount one, and the
// program's code runs as it is. Only SQLite's writes are caught; one
// FullDisk at a time.
#pragma once

#include <filesystem>
#include <string>

namespace qudrim::testing {

class FullDisk {
public:
    // `onlyFile`, when given, is the one file name in the folder that can
    // grow no more; without it, none can.
    explicit FullDisk(const std::filesystem::path& folder, std::string onlyFile = {});
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Writes refused so far.
    int refused() const;
};

}  // namespace qudrim::testing
