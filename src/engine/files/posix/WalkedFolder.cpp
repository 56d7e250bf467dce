// The folders of a tree walk, opened by descriptor inside the folder that listed them.
#include "WalkedFolder.h"

#include <parsetta/Files.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parsetta::files {
namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// What an entry of a listing is, as the listing says or, where it cannot, as the entry itself
// says (never through a link).
unsigned char TypeOf(int folder, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN) {
        return entry.d_type;
    }
    struct stat info {};
    if (::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return DT_UNKNOWN;
    }
    return S_ISDIR(info.st_mode)   ? DT_DIR
           : S_ISLNK(info.st_mode) ? DT_LNK
           : S_ISREG(info.st_mode) ? DT_REG
                                   : DT_UNKNOWN;
}

// True when `name` in `folder` leads to a regular file (through a link too).
bool IsRegularFile(int folder, const char* name) {
    struct stat info {};
    return ::fstatat(folder, name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// Why `name` in `parent` could not be entered as a folder.
TFailure EnterFailure(int parent, const std::string& name, int error) {
    struct stat info {};
    if ((error == ENOTDIR || error == ELOOP) &&
        ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        return {FolderNowALink, 0};
    }
    return {"cannot open", error};
}

} // namespace

TWalkedFolder::TWalkedFolder(const std::string& path) : Path(path) {
    Fd = ::open(path.c_str(), FolderFlags);
    if (Fd < 0) {
        LastFailure = {"cannot open", errno};
    }
}

TWalkedFolder::TWalkedFolder(const TWalkedFolder& parent, const std::string& name)
    : Path(parent.Path + "/" + name) {
    Fd = ::openat(parent.Fd, name.c_str(), FolderFlags | O_NOFOLLOW);
    if (Fd < 0) {
        LastFailure = EnterFailure(parent.Fd, name, errno);
    }
}

TWalkedFolder::~TWalkedFolder() {
    if (Fd >= 0) {
        ::close(Fd);
    }
}

// A link is looked at only when its name is kept: a link to a folder is never a subfolder.
int TWalkedFolder::List(const std::function<bool(std::string_view)>& keep,
                        std::vector<TFolderEntry>& entries) {
    const int listed = ::dup(Fd);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (listing == nullptr) {
        const int error = errno;
        if (listed >= 0) {
            ::close(listed);
        }
        return error;
    }
    int error = 0;
    const std::size_t before = entries.size();
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // An entry whose type cannot be told (gone since the listing) is neither.
        switch (TypeOf(Fd, *entry)) {
        case DT_DIR:
            entries.push_back({std::string(name), true});
            break;
        case DT_REG:
        case DT_LNK:
            if (keep(name) && IsRegularFile(Fd, entry->d_name)) {
                entries.push_back({std::string(name), false});
            }
            break;
        default:
            break;
        }
    }
    ::closedir(listing);
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
    return error;
}

} // namespace parsetta::files
