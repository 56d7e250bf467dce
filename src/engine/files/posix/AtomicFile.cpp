// A page written beside its target and put in place only when complete: nameless until then
// where the file system allows, otherwise under a fresh name that is locked and marked.
#include "FileLayer.h"

#include "TemporaryMarks.h"
#include "TemporaryNames.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parsetta::files {
namespace {

// The size of a file past which its written bytes start on their way to the disk at once.
constexpr std::uint64_t WriteBackFrom = std::uint64_t{1} << 20;

void LockExclusively(int fd) {
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

#ifdef AT_EMPTY_PATH
// Set once linking by descriptor was refused for want of the privilege it needs (the system
// says ENOENT then); from then on every link goes through /proc.
std::atomic<bool> LinkByDescriptorRefused{false};
#endif

// Gives the nameless file `fd` the name `name` in the folder `folderFd`. By descriptor
// (AT_EMPTY_PATH) where the process has the privilege to open files by descriptor: a link
// through /proc makes and drops proc's entries for the descriptor each time, which made it the
// dearest step of putting a batch's pages in place on a tmpfs. Otherwise through /proc.
bool LinkNameless(int fd, int folderFd, const char* name) {
#ifdef AT_EMPTY_PATH
    if (!LinkByDescriptorRefused.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", folderFd, name, AT_EMPTY_PATH) == 0) {
            return true;
        }
        if (errno != ENOENT) {
            return false;
        }
        LinkByDescriptorRefused.store(true, std::memory_order_relaxed);
    }
#endif
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, procPath, folderFd, name, AT_SYMLINK_FOLLOW) == 0;
}

// True when a nameless file can be given a name later: through /proc, or by descriptor with
// the privilege that AT_EMPTY_PATH needs. Otherwise pages take the named way from the start.
bool CanNameNamelessFiles() {
    static const bool can = ::access("/proc/self/fd", F_OK) == 0 || ::geteuid() == 0;
    return can;
}

// A nameless file in `folder`: a killed process leaves nothing. -1 with errno set when it
// cannot be made, errno 0 when this file system makes no nameless files.
int OpenNameless([[maybe_unused]] int folder) {
#ifdef O_TMPFILE
    if (CanNameNamelessFiles()) {
        const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
            return fd;
        }
    }
#endif
    errno = 0;
    return -1;
}

// Locked before it is marked: a cleaner of leftovers never finds it marked and free.
void LockAndMark(int fd, TTemporaryTrace& trace) {
    LockExclusively(fd);
    MarkTemporary(fd);
    trace.Marked = true;
}

// The name of `path` in its folder.
const char* NameInFolder(const std::string& path) {
    return path.c_str() + FolderOf(path).size();
}

// Tries fresh temporary names in `folder`, each registered for the signal handler first (its
// slot in `trace`), until `create` makes a file under `path` (it fails with EEXIST while the
// name is taken). Otherwise the error, with `path` empty.
int UnderFreshName(const std::string& folder, std::string& path, TTemporaryTrace& trace,
                   const std::function<bool()>& create) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = NewTemporaryPath(folder);
        trace.Slot = RegisterTemporary(path);
        if (trace.Slot == Stopping) {
            path.clear();
            return EINTR;
        }
        if (create()) {
            return 0;
        }
        const int error = errno;
        UnregisterTemporary(trace.Slot);
        trace.Slot = -1;
        path.clear();
        if (error != EEXIST) {
            return error;
        }
    }
    return EEXIST;
}

// True when the file `found` is one of `files` (through links too).
bool IsOneOf(const struct stat& found, const std::vector<const std::string*>& files) {
    for (const std::string* file : files) {
        struct stat info {};
        if (::stat(file->c_str(), &info) == 0 && info.st_dev == found.st_dev &&
            info.st_ino == found.st_ino) {
            return true;
        }
    }
    return false;
}

// A page that replaces another keeps its owner and group as far as this process may give them,
// as editors and rsync do: root gives both, another user at least a group of their own. Where
// it may not, the page stays the writer's.
bool KeepOwner(int fd, const struct stat& earlier, const struct stat& created) {
    if (earlier.st_uid == created.st_uid && earlier.st_gid == created.st_gid) {
        return true;
    }
    const auto mayNot = [] { return errno == EPERM || errno == EINVAL; };
    if (::fchown(fd, earlier.st_uid, earlier.st_gid) == 0) {
        return true;
    }
    if (!mayNot()) {
        return false;
    }
    return earlier.st_gid == created.st_gid ||
           ::fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) == 0 || mayNot();
}

} // namespace

void TAtomicFile::CreateTemporary(TTemporaryKind kind,
                                  const std::vector<const std::string*>& inputs, bool nameIsNew) {
    // The one look-up of the target's name: on a file system that keeps no record of absent
    // names (tmpfs), each look-up of a new page's name waits for the folder's lock. A new name
    // needs none where the page is nameless: its link refuses to replace anything.
    const bool lookUp = !nameIsNew || kind != TTemporaryKind::NamelessWherePossible;
    struct stat info {};
    const bool exists = lookUp && ::fstatat(Folder.Descriptor(), TargetName.c_str(), &info, 0) == 0;
    if (exists && IsOneOf(info, inputs)) {
        Fail(TargetIsAnInput, 0);
        return;
    }
    // A folder, device, pipe or socket is never replaced by a page.
    if (exists && !S_ISREG(info.st_mode)) {
        Fail("not a regular file", 0);
        return;
    }
    // A nameless file is neither locked nor marked yet: a new page is linked straight to its own
    // name and never has a temporary one, and what would gain one is locked and marked first
    // (`PutInPlace`).
    if (kind == TTemporaryKind::NamelessWherePossible) {
        Fd = OpenNameless(Folder.Descriptor());
        if (Fd < 0 && errno != 0) {
            Fail("cannot create a temporary file", errno);
            return;
        }
    }
    const bool nameless = Fd >= 0;
    // Where files cannot be nameless: an exclusive new name, never an existing file or link.
    // Unlike mkstemp's 0600 it asks for 0666, so that the umask gives the new page the
    // permissions of any other file the user creates.
    if (!nameless) {
        const int error = UnderFreshName(FolderOf(TargetPath), TempPath, Trace, [this] {
            Fd = ::openat(Folder.Descriptor(), NameInFolder(TempPath),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Fd < 0) {
                return false;
            }
            LockAndMark(Fd, Trace);
            return true;
        });
        if (error != 0) {
            Fail("cannot create a temporary file", error);
            return;
        }
    }
    // A named temporary is removed from its folder when it fails; a nameless one needs the
    // folder again only when it is put in place.
    if (nameless) {
        Folder.Release();
    }
    struct stat created {};
    if (::fstat(Fd, &created) != 0) {
        Fail("cannot create a temporary file", errno);
        Discard();
        return;
    }
    VolumeId = created.st_dev;
    TargetExisted = exists;
    if (exists && !KeepOwner(Fd, info, created)) {
        Fail("cannot set the owner", errno);
        Discard();
        return;
    }
    // A page that replaces an earlier one keeps that one's permissions, but never its
    // set-user-ID, set-group-ID or sticky bits: those are not ours to hand on.
    if (exists && ::fchmod(Fd, info.st_mode & 0777) != 0) {
        Fail("cannot set the permissions", errno);
        Discard();
    }
}

// A large output's bytes start on their way to the disk as they come, so that its flush has
// little left to wait for; a batch's pages, mostly far smaller, are flushed together by their
// group's flush instead. This is advice only: the flush still vouches for every byte.
void TAtomicFile::StartWriteBack(std::size_t count) {
    if (Written > WriteBackFrom) {
        ::sync_file_range(Fd, static_cast<off_t>(Written - count), static_cast<off_t>(count),
                          SYNC_FILE_RANGE_WRITE);
    }
}

bool TAtomicFile::Flush() {
    if (::fsync(Fd) != 0) {
        Fail("cannot flush to the disk", errno);
        Discard();
        return false;
    }
    return true;
}

bool TAtomicFile::PutInPlace() {
    // A new page gets its name directly: link creates it complete, in one step, and never
    // replaces a file that appeared meanwhile (that one is replaced by a rename, below).
    if (TempPath.empty() && !TargetExisted &&
        LinkNameless(Fd, Folder.Descriptor(), TargetName.c_str())) {
        ::close(Fd);
        Fd = -1;
        return true;
    }
    // A nameless file gets a fresh temporary name first: link cannot replace an existing name,
    // and rename then replaces the target in one step. A kill between the two leaves the
    // complete page under that name, marked (while it has no name, so that whatever name it
    // gets, it carries the mark): a later run's clean-up removes it rather than put it in
    // place, for the target may have changed meanwhile.
    if (TempPath.empty()) {
        LockAndMark(Fd, Trace);
        const int error = UnderFreshName(FolderOf(TargetPath), TempPath, Trace, [this] {
            return LinkNameless(Fd, Folder.Descriptor(), NameInFolder(TempPath));
        });
        if (error != 0) {
            Fail("cannot name the temporary file", error);
            Discard();
            return false;
        }
    }
    if (::renameat(Folder.Descriptor(), NameInFolder(TempPath), Folder.Descriptor(),
                   TargetName.c_str()) != 0) {
        Fail("cannot rename into place", errno);
        Discard();
        return false;
    }
    UnregisterTemporary(Trace.Slot);
    Trace.Slot = -1;
    TempPath.clear();
    if (Trace.Marked) {
        UnmarkTemporary(Fd);
    }
    // Closing releases the lock only now that no temporary name is left.
    ::close(Fd);
    Fd = -1;
    return true;
}

void TAtomicFile::Discard() {
    // The name goes first, while the lock still says that this writer lives.
    if (!TempPath.empty()) {
        ::unlinkat(Folder.Descriptor(), NameInFolder(TempPath), 0);
        UnregisterTemporary(Trace.Slot);
        Trace.Slot = -1;
        TempPath.clear();
    }
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
    }
}

} // namespace parsetta::files
