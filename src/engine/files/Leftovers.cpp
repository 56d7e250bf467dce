// Removes the temporary pages that earlier runs left when they were killed: only files of our
// own name form and owner, and only when no living process holds them (their writer keeps an
// exclusive flock on each temporary page until it is renamed or removed).
#include <parsetta/Files.h>

#include "TemporaryNames.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parsetta {
namespace {

// Removes `name` from the folder `dirFd` when it is a dead writer's temporary page.
bool RemoveIfLeftover(int dirFd, const char* name) {
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool removed = false;
    struct stat held {};
    struct stat named {};
    // The lock is free only when the writer is gone. Holding it, check that the name still
    // leads to the file we locked (its writer may have renamed it into place meanwhile).
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
        removed = ::unlinkat(dirFd, name, 0) == 0;
    }
    ::close(fd); // releases the lock, after the name is gone
    return removed;
}

} // namespace

std::size_t RemoveLeftoverTemporaries(const std::string& folder) {
    const int dirFd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return 0;
    }
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return 0;
    }
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (files::IsTemporaryName(entry->d_name) && RemoveIfLeftover(dirFd, entry->d_name)) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace parsetta
