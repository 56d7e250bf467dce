// Removes the temporary pages that earlier runs left when they were killed, and nothing else: a
// file is removed only when it has our name form, carries the mark our temporary pages get when
// they are created, is a regular file of this user, is none of the run's inputs, and no living
// process holds it (its writer keeps an exclusive flock on each temporary page until it is put
// in place or removed).
#include <parsetta/Files.h>

#include "TemporaryMarks.h"
#include "TemporaryNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace parsetta {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The files the run reads, found only when a candidate turns up: leftovers are rare, inputs may
// be many.
class TInputFiles {
public:
    explicit TInputFiles(const std::vector<std::string>& paths) : Paths(paths) {}

    bool Contains(const struct stat& file) {
        if (!Known) {
            for (const std::string& path : Paths) {
                struct stat info {};
                if (::stat(path.c_str(), &info) == 0) {
                    Ids.emplace(info.st_dev, info.st_ino);
                }
            }
            Known = true;
        }
        return Ids.contains({file.st_dev, file.st_ino});
    }

private:
    const std::vector<std::string>& Paths;
    std::set<std::pair<dev_t, ino_t>> Ids;
    bool Known = false;
};

bool IsOursToLookAt(const struct stat& file, TInputFiles& inputs) {
    return S_ISREG(file.st_mode) && file.st_uid == ::geteuid() && !inputs.Contains(file);
}

// Removes `name` from the folder `dirFd` when it is a dead writer's temporary page.
bool RemoveIfLeftover(int dirFd, const char* name, TInputFiles& inputs) {
    // Looked at before it is opened: opening a named pipe would wake a writer waiting on it.
    struct stat named {};
    if (::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !IsOursToLookAt(named, inputs)) {
        return false;
    }
    const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool removed = false;
    struct stat held {};
    // The file may have been replaced since it was looked at. A file system that cannot carry
    // the mark has no marked file: nothing is removed there. The lock is free only when the
    // writer is gone; holding it, check that the name still leads to the file we locked (its
    // writer may have renamed it into place meanwhile).
    if (::fstat(fd, &held) == 0 && SameFile(held, named) && IsOursToLookAt(held, inputs) &&
        files::IsMarkedTemporary(fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(named, held)) {
        removed = ::unlinkat(dirFd, name, 0) == 0;
    }
    ::close(fd); // releases the lock, after the name is gone
    return removed;
}

} // namespace

std::size_t RemoveLeftoverTemporaries(const std::string& folder,
                                      const std::vector<std::string>& inputs) {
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
    TInputFiles inputFiles(inputs);
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (files::IsTemporaryName(entry->d_name) &&
            RemoveIfLeftover(dirFd, entry->d_name, inputFiles)) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

} // namespace parsetta
