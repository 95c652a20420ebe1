#include "store/lock_note.h"

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qudrim::store {

namespace {

// Longer lines than a host or program name can be are no note.
constexpr size_t kLongestLine = 255;

std::string thisProgram()
{
    std::vector<char> target(PATH_MAX);
    const ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size() - 1);
    if (n <= 0)
        return "qudrim";
    return std::filesystem::path(std::string(target.data(), static_cast<size_t>(n))).filename().string();
}

std::string thisHost()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
        return "localhost";
    return name;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool plainLine(std::string_view line)
{
    if (line.empty() || line.size() > kLongestLine)
        return false;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

std::optional<int64_t> pidOf(std::string_view line)
{
    if (line.empty() || line.size() > 10)
        return std::nullopt;
    int64_t pid = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    if (pid <= 0)
        return std::nullopt;
    return pid;
}

}  // namespace

void LockNote::write()
{
    written_.reset();
    text_.clear();
    // Only the holder of the kernel lock writes a note, so whatever lies
    // here is a leftover: away with it. A directory stays (unlink refuses
    // it), and so the note is not written.
    ::unlink(file_.c_str());
    const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0)
        return;
    struct stat st {};
    const bool identified = ::fstat(fd, &st) == 0;
    const std::string text = std::to_string(::getpid()) + "\n" + thisProgram() + "\n" + thisHost() + "\n";
    const bool complete = writeAll(fd, text);
    ::close(fd);
    if (!identified || !complete) {
        // A half-written note would only mislead the next message.
        ::unlink(file_.c_str());
        return;
    }
    written_ = Identity{st.st_dev, st.st_ino};
    text_ = text;
}

void LockNote::removeIfOwn()
{
    if (!written_)
        return;
    // The inode alone could be a new file's: a file removed frees its inode
    // number for the next one made. Ours also still says what we wrote.
    const int fd = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        struct stat st {};
        std::string found(text_.size() + 1, '\0');
        const bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == written_->device &&
            st.st_ino == written_->inode &&
            ::read(fd, found.data(), found.size()) == static_cast<ssize_t>(text_.size()) &&
            found.compare(0, text_.size(), text_) == 0;
        ::close(fd);
        if (same)
            ::unlink(file_.c_str());
    }
    written_.reset();
    text_.clear();
}

std::optional<LockHolder> LockNote::read(const std::filesystem::path& file)
{
    // Non-blocking: a pipe in the note's place must not hold the start up.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Three lines at most are read, whatever size the file has.
        char buffer[3 * (kLongestLine + 1)];
        while (text.size() < sizeof buffer) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer - text.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);

    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (lines.size() < 3) {
        const size_t end = rest.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    const std::optional<int64_t> pid = pidOf(lines[0]);
    if (!pid || !plainLine(lines[1]) || !plainLine(lines[2]))
        return std::nullopt;
    return LockHolder{*pid, std::string(lines[1]), std::string(lines[2])};
}

}  // namespace qudrim::store
