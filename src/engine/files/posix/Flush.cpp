// Flushing to the disk: a whole file system at once, or a folder's entries.
#include "FileLayer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/utsname.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif
#include <unistd.h>

namespace parsetta::files {
namespace {

// True when the running kernel's syncfs reports write errors (Linux 5.8 and later).
bool SyncfsReportsErrors() {
    static const bool reports = [] {
        utsname name{};
        int major = 0;
        int minor = 0;
        return ::uname(&name) == 0 && std::sscanf(name.release, "%d.%d", &major, &minor) == 2 &&
               (major > 5 || (major == 5 && minor >= 8));
    }();
    return reports;
}

} // namespace

bool FlushFileSystemOf(int fd) {
#ifdef __linux__
    return SyncfsReportsErrors() && ::syncfs(fd) == 0;
#else
    (void)fd;
    return false;
#endif
}

bool HeldInMemoryOnly(int fd) {
#ifdef __linux__
    struct statfs info {};
    return ::fstatfs(fd, &info) == 0 &&
           (info.f_type == TMPFS_MAGIC ||
            info.f_type == static_cast<decltype(info.f_type)>(RAMFS_MAGIC));
#else
    (void)fd;
    return false;
#endif
}

TFailure FlushFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {"cannot flush the folder", errno};
    }
    const TFailure flushed =
        ::fsync(fd) == 0 ? TFailure{} : TFailure{"cannot flush the folder", errno};
    ::close(fd);
    return flushed;
}

} // namespace parsetta::files
