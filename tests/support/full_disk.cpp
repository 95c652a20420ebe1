/*
 * While a FullDisk lives, the unix VFS of SQLite calls fullWrite, fullPwrite and fullPwrite64 in
 * place of write, pwrite and pwrite64. Each replacement asks wouldGrow whether the write would end
 * past the current size of a matching file under the folder. If it would, the write fails with
 * ENOSPC; otherwise it goes to the saved original call. The global shim holds the folder, the file
 * name, the originals and the count, because the replacements receive no context. The constructor
 * saves the originals before it installs the replacements, and the destructor restores them and
 * clears shim.
 */
#include "support/full_disk.h"

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace qudrim::testing {

namespace {

// SQLite calls the replaced system calls through plain function pointers,
// without a context: what they need lives here, set by the one FullDisk.
struct Shim {
    // The slash keeps the prefix test from matching a sibling folder such as "/t/ab" when the
    // folder is "/t/a".
    std::string folder;  // with a trailing '/'
    std::string onlyFile;
    int refused = 0;
    sqlite3_syscall_ptr write = nullptr;
    sqlite3_syscall_ptr pwrite = nullptr;
    sqlite3_syscall_ptr pwrite64 = nullptr;
};
Shim* shim = nullptr;

// Whether a write to `fd` that ends at `end` would make a file of the full
// folder larger.
bool wouldGrow(int fd, off_t end)
{
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    // The path is read from /proc/self/fd. A failed or empty read counts as outside the folder, so
    // that write proceeds.
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size() - 1);
    if (n <= 0)
        return false;
    const std::string path(target.data(), static_cast<size_t>(n));
    if (path.rfind(shim->folder, 0) != 0)
        return false;
    // The whole rest of the path must equal onlyFile; with onlyFile "db", a write to
    // "/t/db-journal" is not refused.
    if (!shim->onlyFile.empty() && path.substr(shim->folder.size()) != shim->onlyFile)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // For a 4096-byte file, 100 bytes at offset 4000 end at 4100 and are refused, while 100 bytes
    // at 3996 end at 4096 and pass.
    return end > st.st_size;
}

ssize_t refuse()
{
    ++shim->refused;
    errno = ENOSPC;
    return -1;
}

ssize_t fullWrite(int fd, const void* buf, size_t n)
{
    // Plain write has no offset, so the end is the current file position plus n.
    if (wouldGrow(fd, ::lseek(fd, 0, SEEK_CUR) + static_cast<off_t>(n)))
        return refuse();
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(shim->write)(fd, buf, n);
}

ssize_t fullPwrite(int fd, const void* buf, size_t n, off_t offset)
{
    if (wouldGrow(fd, offset + static_cast<off_t>(n)))
        return refuse();
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(shim->pwrite)(fd, buf, n, offset);
}

ssize_t fullPwrite64(int fd, const void* buf, size_t n, off64_t offset)
{
    if (wouldGrow(fd, static_cast<off_t>(offset) + static_cast<off_t>(n)))
        return refuse();
    return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off64_t)>(shim->pwrite64)(fd, buf, n, offset);
}

sqlite3_vfs* unixVfs()
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || !vfs->xSetSystemCall)
        throw std::runtime_error("SQLite's file layer takes no replaced system calls");
    return vfs;
}

}  // namespace

FullDisk::FullDisk(const std::filesystem::path& folder, std::string onlyFile)
{
    // A second instance would overwrite the single global shim and the originals saved in it.
    if (shim)
        throw std::logic_error("one full disk at a time");
    sqlite3_vfs* vfs = unixVfs();
    auto* s = new Shim;
    s->folder = std::filesystem::weakly_canonical(folder).string() + "/";
    s->onlyFile = std::move(onlyFile);
    s->write = vfs->xGetSystemCall(vfs, "write");
    s->pwrite = vfs->xGetSystemCall(vfs, "pwrite");
    s->pwrite64 = vfs->xGetSystemCall(vfs, "pwrite64");
    // The shim is set before the hooks go in, so a replacement never runs with a null shim.
    shim = s;
    vfs->xSetSystemCall(vfs, "write", reinterpret_cast<sqlite3_syscall_ptr>(&fullWrite));
    vfs->xSetSystemCall(vfs, "pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&fullPwrite));
    vfs->xSetSystemCall(vfs, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&fullPwrite64));
}

FullDisk::~FullDisk()
{
    sqlite3_vfs* vfs = unixVfs();
    // Null gives each call back its own system call.
    vfs->xSetSystemCall(vfs, "write", nullptr);
    vfs->xSetSystemCall(vfs, "pwrite", nullptr);
    vfs->xSetSystemCall(vfs, "pwrite64", nullptr);
    delete shim;
    shim = nullptr;
}

int FullDisk::refused() const { return shim ? shim->refused : 0; }

}  // namespace qudrim::testing
