#include "DocumentTree.h"

#include <parsetta/Files.h>
#include <parsetta/Text.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace parsetta::batch {
namespace {

namespace fs = std::filesystem;

// Archives from DOS keep their names in capitals ("NOWRUZ.TRD"); later copies mix the cases.
bool HasDocumentName(std::string_view name) {
    return parsetta::EndsWithIgnoringCase(name, ".trd");
}

struct TEntry {
    std::string Name;
    bool IsFolder = false;
};

// Closes a folder of the walk once neither it nor any entry still to be walked needs it.
class TOpenFolder {
public:
    explicit TOpenFolder(int fd) : Fd(fd) {}
    ~TOpenFolder() { ::close(Fd); }
    TOpenFolder(const TOpenFolder&) = delete;
    TOpenFolder& operator=(const TOpenFolder&) = delete;
    int Descriptor() const { return Fd; }

private:
    int Fd;
};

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

// The subfolders and documents of the open `folder`, sorted by name; 0, or the system's error.
// A link is looked at only when its name is a document's: a link to a folder is never a
// subfolder.
int ReadFolder(int folder, std::vector<TEntry>& entries) {
    const int listed = ::dup(folder);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (listing == nullptr) {
        const int error = errno;
        if (listed >= 0) {
            ::close(listed);
        }
        return error;
    }
    int error = 0;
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
        switch (TypeOf(folder, *entry)) {
        case DT_DIR:
            entries.push_back({std::string(name), true});
            break;
        case DT_REG:
        case DT_LNK:
            if (HasDocumentName(name) && IsRegularFile(folder, entry->d_name)) {
                entries.push_back({std::string(name), false});
            }
            break;
        default:
            break;
        }
    }
    ::closedir(listing);
    std::sort(entries.begin(), entries.end(),
              [](const TEntry& a, const TEntry& b) { return a.Name < b.Name; });
    return error;
}

// Why the subfolder `name` of `parent` cannot be walked.
std::string EnterProblem(int parent, const std::string& name, int error) {
    struct stat info {};
    if ((error == ENOTDIR || error == ELOOP) &&
        ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        return FolderNowALink;
    }
    return "cannot read the folder (" + std::generic_category().message(error) + ")";
}

// Adds the documents of the tree of `root` to `found`, depth first in the order of the names.
// Each folder is opened inside the one that listed it, and only as a folder: one swapped for a
// link since the listing is not entered.
void WalkTree(const std::string& root, TDocumentList& found) {
    struct TPending {
        fs::path Path;
        fs::path Subfolder;
        bool IsFolder;
        // The folder that listed it; none for the root.
        std::shared_ptr<TOpenFolder> Parent;
    };
    const std::size_t treeRoot = root.size();
    std::vector<TPending> pending{{root, {}, true, nullptr}};
    while (!pending.empty()) {
        TPending next = std::move(pending.back());
        pending.pop_back();
        if (!next.IsFolder) {
            found.Documents.push_back({next.Path.string(), next.Subfolder.string(), treeRoot});
            continue;
        }
        const std::string name = next.Path.filename().string();
        constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        const int fd = next.Parent
                           ? ::openat(next.Parent->Descriptor(), name.c_str(), flags | O_NOFOLLOW)
                           : ::open(root.c_str(), flags);
        if (fd < 0) {
            const int error = errno;
            found.Problems.push_back(
                {next.Path.string(),
                 next.Parent
                     ? EnterProblem(next.Parent->Descriptor(), name, error)
                     : "cannot read the folder (" + std::generic_category().message(error) + ")"});
            continue;
        }
        next.Parent.reset();
        const auto folder = std::make_shared<TOpenFolder>(fd);
        std::vector<TEntry> entries;
        if (const int error = ReadFolder(fd, entries)) {
            found.Problems.push_back(
                {next.Path.string(),
                 "cannot read the folder (" + std::generic_category().message(error) + ")"});
        }
        // Last name first onto the stack, so that the first comes off it first.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            pending.push_back({next.Path / entry->Name,
                               entry->IsFolder ? next.Subfolder / entry->Name : next.Subfolder,
                               entry->IsFolder, folder});
        }
    }
}

} // namespace

TDocumentList FindDocuments(const std::vector<std::string>& arguments) {
    TDocumentList found;
    for (const std::string& argument : arguments) {
        if (!IsFolderArgument(argument)) {
            found.Documents.push_back({argument, {}, std::string::npos});
            continue;
        }
        const std::size_t documentsBefore = found.Documents.size();
        const std::size_t problemsBefore = found.Problems.size();
        WalkTree(argument, found);
        // When a folder could not be read, that is what the user needs to know.
        if (found.Documents.size() == documentsBefore && found.Problems.size() == problemsBefore) {
            found.Problems.push_back({argument, "no .trd documents in this folder"});
        }
    }
    return found;
}

} // namespace parsetta::batch

namespace parsetta {

bool IsFolderArgument(const std::string& argument) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::status(argument, error));
}

} // namespace parsetta
