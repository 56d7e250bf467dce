// Folders of a tree entered one by one, never through a link.
#include "FileLayer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parsetta::files {
namespace {

// O_PATH: only names are looked up and created in the folder, which needs no permission to read
// it (a drop box takes pages too).
constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Why `name` in `parent` could not be entered as a folder.
TFailure EnterFailure(int parent, const char* name, int error) {
    struct stat info {};
    if ((error == ENOTDIR || error == ELOOP) &&
        ::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        return {FolderNowALink, 0};
    }
    return {"cannot open", error};
}

} // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int OpenFolderOf(const std::string& path, std::size_t treeRoot, TFailure& failure) {
    const std::string folder = FolderOf(path);
    const bool wholeFolderGiven = treeRoot >= folder.size();
    const std::string given = wholeFolderGiven ? folder : path.substr(0, treeRoot);
    int fd = ::open(given.empty() ? "." : given.c_str(), FolderFlags);
    if (fd < 0) {
        failure = {"cannot open", errno};
        return -1;
    }
    std::size_t start = wholeFolderGiven ? folder.size() : treeRoot;
    while (start < folder.size()) {
        const std::size_t slash = folder.find('/', start);
        const std::string name = folder.substr(start, slash - start);
        start = slash + 1;
        if (name.empty() || name == ".") {
            continue;
        }
        const int below = ::openat(fd, name.c_str(), FolderFlags | O_NOFOLLOW);
        if (below < 0) {
            failure = EnterFailure(fd, name.c_str(), errno);
            ::close(fd);
            return -1;
        }
        ::close(fd);
        fd = below;
    }
    return fd;
}

void CloseFile(int fd) {
    ::close(fd);
}

bool IdentityOf(int fd, dev_t& volume, ino_t& index) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return false;
    }
    volume = info.st_dev;
    index = info.st_ino;
    return true;
}

} // namespace parsetta::files
