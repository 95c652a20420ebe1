// The file permissions as an ordinary user meets them, for the tests of a
// folder or file that may only be read: the tests run as root in CI, and
// root writes into any folder. While a WithoutSuperuserFileRights lives,
// the calling thread has given up the capabilities that let it pass over
// the permissions of files and folders (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER); the files it made are its own, so their
// owner's permissions apply, as for any user. It takes them back when it
// ends. For a user without them it changes nothing.
#pragma once

#include <filesystem>

namespace qudrim::testing {

class WithoutSuperuserFileRights {
public:
    WithoutSuperuserFileRights();
    ~WithoutSuperuserFileRights();
    WithoutSuperuserFileRights(const WithoutSuperuserFileRights&) = delete;
    WithoutSuperuserFileRights& operator=(const WithoutSuperuserFileRights&) = delete;

private:
    void* saved_;  // the capabilities before (libcap's cap_t)
};

// Whether this thread can write into `folder` now: a test that a folder
// made unwritable is so indeed, and would not pass by a right it kept.
bool canCreateIn(const std::filesystem::path& folder);

}  // namespace qudrim::testing
