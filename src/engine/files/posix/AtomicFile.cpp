// A page written beside its target and put in place only when complete.
#include "FileLayer.h"

#include "TemporaryMarks.h"
#include "TemporaryNames.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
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

// Gives the nameless file `fd` the name `name` in the folder `folderFd`. Through /proc where it
// is mounted; otherwise AT_EMPTY_PATH, which needs the privilege to open files by descriptor.
bool LinkNameless(int fd, int folderFd, const char* name) {
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, procPath, folderFd, name, AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
#ifdef AT_EMPTY_PATH
    if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
        return ::linkat(fd, "", folderFd, name, AT_EMPTY_PATH) == 0;
    }
#endif
    return false;
}

// True when a nameless file can be given a name later: through /proc, or by descriptor with
// the privilege that AT_EMPTY_PATH needs. Otherwise pages take the named way from the start.
bool CanNameNamelessFiles() {
    static const bool can = ::access("/proc/self/fd", F_OK) == 0 || ::geteuid() == 0;
    return can;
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

// The name of `target` in its folder; a target named as a folder ("out/") is that folder.
std::string TargetNameOf(const std::string& target) {
    std::string name = NameOf(target);
    return name.empty() ? std::string(1, '.') : name;
}

} // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

TAtomicFile::TAtomicFile(std::string target, std::size_t treeRoot, TTemporaryKind kind)
    : TargetPath(std::move(target)), Folder(TargetPath, treeRoot),
      TargetName(TargetNameOf(TargetPath)) {
    if (TargetPath.empty()) {
        Fail("no output named", 0);
        return;
    }
    if (!Folder.IsOpen()) {
        // The folder's own failure, as creating a file in it would have given it.
        const TFailure& failure = Folder.Failure();
        Fail(failure.Step == FolderNowALink ? failure.Step : "cannot create a temporary file",
             failure.Error);
        return;
    }
    struct stat info {};
    const bool exists = ::fstatat(Folder.Descriptor(), TargetName.c_str(), &info, 0) == 0;
    // A folder, device, pipe or socket is never replaced by a page.
    if (exists && !S_ISREG(info.st_mode)) {
        Fail("not a regular file", 0);
        return;
    }
    const bool nameless = kind == TTemporaryKind::NamelessWherePossible && CreateNameless();
    if (!nameless && (LastFailure.Step != nullptr || !CreateNamed())) {
        return;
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

TAtomicFile::~TAtomicFile() {
    Discard();
}

bool TAtomicFile::Fail(const char* step, int error) {
    LastFailure = {step, error};
    return false;
}

// Nameless until complete: a killed process leaves nothing. False with no failure recorded
// when this file system cannot make nameless files.
bool TAtomicFile::CreateNameless() {
#ifdef O_TMPFILE
    if (!CanNameNamelessFiles()) {
        return false;
    }
    // Neither locked nor marked yet: a new page is linked straight to its own name and never
    // has a temporary one, and what would gain one is locked and marked first (`GiveName`).
    Fd = ::openat(Folder.Descriptor(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (Fd >= 0) {
        return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return Fail("cannot create a temporary file", errno);
    }
#endif
    return false;
}

// Where files cannot be nameless: an exclusive new name, never an existing file or link.
// Unlike mkstemp's 0600 it asks for 0666, so that the umask gives the new page the permissions
// of any other file the user creates.
bool TAtomicFile::CreateNamed() {
    return UnderFreshName("cannot create a temporary file", [this] {
        Fd = ::openat(Folder.Descriptor(), TempName(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      0666);
        if (Fd < 0) {
            return false;
        }
        LockAndMark();
        return true;
    });
}

// Locked before it is marked: a cleaner of leftovers never finds it marked and free.
void TAtomicFile::LockAndMark() {
    LockExclusively(Fd);
    MarkTemporary(Fd);
    Marked = true;
}

const char* TAtomicFile::TempName() const {
    return TempPath.c_str() + FolderOf(TargetPath).size();
}

bool TAtomicFile::UnderFreshName(const char* step, const std::function<bool()>& create) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempPath = NewTemporaryPath(FolderOf(TargetPath));
        TempSlot = RegisterTemporary(TempPath);
        if (TempSlot == Stopping) {
            TempPath.clear();
            return Fail(step, EINTR);
        }
        if (create()) {
            return true;
        }
        const int error = errno;
        UnregisterTemporary(TempSlot);
        TempSlot = -1;
        TempPath.clear();
        if (error != EEXIST) {
            return Fail(step, error);
        }
    }
    return Fail(step, EEXIST);
}

bool TAtomicFile::Write(std::string_view bytes) {
    if (const TFailure failure = WriteAll(Fd, bytes); failure.Step != nullptr) {
        return Fail(failure.Step, failure.Error);
    }
    Written += bytes.size();
    // A large output's bytes start on their way to the disk as they come, so that its flush has
    // little left to wait for; a batch's pages, mostly far smaller, are flushed together by
    // their group's flush instead. This is advice only: the flush still vouches for every byte.
    if (Written > WriteBackFrom) {
        ::sync_file_range(Fd, static_cast<off_t>(Written - bytes.size()),
                          static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE);
    }
    return true;
}

bool TAtomicFile::Flush() {
    if (::fsync(Fd) != 0) {
        Fail("cannot flush to the disk", errno);
        Discard();
        return false;
    }
    return true;
}

// A nameless file gets a fresh temporary name first: link cannot replace an existing name, and
// rename then replaces the target in one step. A kill between the two leaves the complete page
// under that name, marked: a later run's clean-up removes it rather than put it in place, for
// the target may have changed meanwhile.
bool TAtomicFile::GiveName() {
    // Marked while it has no name, so that whatever name it gets, it carries the mark.
    LockAndMark();
    return UnderFreshName("cannot name the temporary file",
                          [this] { return LinkNameless(Fd, Folder.Descriptor(), TempName()); });
}

bool TAtomicFile::Publish() {
    // A folder of the tree swapped meanwhile gets nothing: neither the folder the name leads to
    // now, nor the one that was moved away.
    if (!Folder.StillInPlace()) {
        const TFailure& moved = Folder.Failure();
        const bool changed = moved.Step == FolderNowALink || moved.Step == FolderChanged;
        Fail(changed ? moved.Step : "cannot rename into place", moved.Error);
        Discard();
        return false;
    }
    // A new page gets its name directly: link creates it complete, in one step, and never
    // replaces a file that appeared meanwhile (that one is replaced by a rename, below).
    if (TempPath.empty() && !TargetExisted &&
        LinkNameless(Fd, Folder.Descriptor(), TargetName.c_str())) {
        ::close(Fd);
        Fd = -1;
        return true;
    }
    if (TempPath.empty() && !GiveName()) {
        Discard();
        return false;
    }
    if (::renameat(Folder.Descriptor(), TempName(), Folder.Descriptor(), TargetName.c_str()) != 0) {
        Fail("cannot rename into place", errno);
        Discard();
        return false;
    }
    UnregisterTemporary(TempSlot);
    TempSlot = -1;
    TempPath.clear();
    if (Marked) {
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
        ::unlinkat(Folder.Descriptor(), TempName(), 0);
        UnregisterTemporary(TempSlot);
        TempSlot = -1;
        TempPath.clear();
    }
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
    }
}

} // namespace parsetta::files
