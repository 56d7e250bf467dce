// The folders of a tree walk. Windows opens nothing inside a folder's handle, so each folder is
// opened by its path, never through a junction or link, and listed with FindFirstFileExW,
// which goes past MAX_PATH behind "\\?\".
#include "WalkedFolder.h"

#include <parsetta/Files.h>
#include <parsetta/WideText.h>

#include "WindowsFiles.h"

#include <algorithm>
#include <cerrno>

namespace parsetta::files {
namespace {

bool IsLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// True when `path` leads to a file on a disk that is no folder (through a link too).
bool IsRegularFile(const std::string& path) {
    const HANDLE file = ::CreateFileW(FullWidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool regular = ::GetFileType(file) == FILE_TYPE_DISK &&
                         ::GetFileInformationByHandle(file, &info) &&
                         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    ::CloseHandle(file);
    return regular;
}

} // namespace

TWalkedFolder::TWalkedFolder(const std::string& path) : Path(path) {
    Fd = OpenFolderOf(Path + "/", std::string::npos, LastFailure);
}

// Entered as its own path's last folder, which `OpenFolderOf` opens without following a link.
TWalkedFolder::TWalkedFolder(const TWalkedFolder& parent, const std::string& name)
    : Path(parent.Path + "/" + name) {
    Fd = OpenFolderOf(Path + "/", parent.Path.size() + 1, LastFailure);
}

TWalkedFolder::~TWalkedFolder() {
    if (Fd != NoFile) {
        ::CloseHandle(Fd);
    }
}

int TWalkedFolder::List(const std::function<bool(std::string_view)>& keep,
                        std::vector<TFolderEntry>& entries) {
    // A root typed with its separator at the end ("archive\", "C:\") keeps it in its full
    // path, and behind "\\?\" a doubled separator names no folder.
    std::wstring pattern = FullWidePath(Path);
    if (!pattern.ends_with(L'\\')) {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE listing =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                           FIND_FIRST_EX_LARGE_FETCH);
    if (listing == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOf(error);
    }
    const std::size_t before = entries.size();
    int error = 0;
    do {
        const std::string name = Utf8Text(found.cFileName);
        if (name.empty() || name == "." || name == "..") {
            continue;
        }
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder && !IsLink(found.dwFileAttributes)) {
            entries.push_back({name, true});
        } else if (!folder && keep(name) && IsRegularFile(Path + "/" + name)) {
            entries.push_back({name, false});
        }
    } while (::FindNextFileW(listing, &found));
    if (::GetLastError() != ERROR_NO_MORE_FILES) {
        error = LastErrno();
    }
    ::FindClose(listing);
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(before), entries.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
    return error;
}

} // namespace parsetta::files
