/*
 * Takes three file-permission capabilities out of the thread's effective set for the object's
 * lifetime and restores the saved set afterwards; canCreateIn tests writability by actually
 * creating a file.
 */
#include "support/file_rights.h"

#include <sys/capability.h>

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace qudrim::testing {

WithoutSuperuserFileRights::WithoutSuperuserFileRights() : saved_(cap_get_proc())
{
    if (!saved_)
        throw std::runtime_error("cannot read the capabilities of the test");
    // The change is made on a copy so that saved_ still holds the original set for the destructor.
    cap_t reduced = cap_dup(static_cast<cap_t>(saved_));
    cap_value_t rights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
    const bool dropped =
        reduced && cap_set_flag(reduced, CAP_EFFECTIVE, 3, rights, CAP_CLEAR) == 0 && cap_set_proc(reduced) == 0;
    cap_free(reduced);
    // A constructor that throws never runs the destructor, so saved_ is freed here.
    if (!dropped) {
        cap_free(saved_);
        throw std::runtime_error("cannot give up the rights over files");
    }
}

WithoutSuperuserFileRights::~WithoutSuperuserFileRights()
{
    cap_set_proc(static_cast<cap_t>(saved_));
    cap_free(saved_);
}

bool canCreateIn(const std::filesystem::path& folder)
{
    const std::filesystem::path probe = folder / ".probe";
    // With O_EXCL, a leftover ".probe" makes the open fail, and the folder then reads as not
    // writable.
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace qudrim::testing
