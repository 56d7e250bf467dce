// Whether a folder tells names apart by their letter case, as the folder itself answers.
#include <parsetta/Files.h>

#include "FileLayer.h"
#include "TemporaryMarks.h"
#include "TemporaryNames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parsetta {

// No system call says so for every file system (FAT through FUSE reports nothing of its kind,
// and gives each spelling an inode number of its own), so the folder is asked by experiment:
// a fresh file of ours is created exclusively and looked up in the other case.
bool FolderIgnoresCase(const std::string& folder) {
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string probe = files::NewTemporaryPath(prefix);
        const std::string other = files::InOtherCase(prefix, probe);
        struct stat info {};
        if (::lstat(other.c_str(), &info) == 0) {
            continue; // that name is taken: try another
        }
        const int slot = files::RegisterTemporary(probe);
        if (slot == files::Stopping) {
            return false;
        }
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int error = errno;
            files::UnregisterTemporary(slot);
            if (error == EEXIST) {
                continue;
            }
            return false; // a folder that takes no file takes no page either
        }
        // Locked and marked as every temporary page is, so that a later run's clean-up removes
        // it should this process be killed right now.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        files::MarkTemporary(fd);
        const bool ignoresCase = ::lstat(other.c_str(), &info) == 0;
        ::unlink(probe.c_str());
        ::close(fd);
        files::UnregisterTemporary(slot);
        return ignoresCase;
    }
    return false;
}

} // namespace parsetta
