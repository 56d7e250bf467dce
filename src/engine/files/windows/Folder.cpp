// Folders of a tree entered one by one, never through a link or junction.
#include "FileLayer.h"

#include "WindowsFiles.h"

#include <cerrno>

namespace parsetta::files {
namespace {

// A folder opened for its identity only: no right to read it is needed (a drop box takes pages
// too), and every other process may still rename or remove it.
TNativeFile OpenFolder(std::string path, bool throughLinks, TFailure& failure) {
    // "a\b\" is "a\b"; "C:\" and "\" stay the roots they are.
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') &&
           !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    const DWORD flags =
        FILE_FLAG_BACKUP_SEMANTICS | (throughLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const TNativeFile folder =
        Opened(::CreateFileW(WidePath(path.empty() ? "." : path).c_str(), FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, flags, nullptr));
    if (folder == NoFile) {
        failure = {"cannot open", LastErrno()};
        return NoFile;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder, &info)) {
        failure = {"cannot open", LastErrno()};
    } else if (!throughLinks && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        failure = {FolderNowALink, 0};
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        failure = {"cannot open", ENOTDIR};
    } else {
        return folder;
    }
    ::CloseHandle(folder);
    return NoFile;
}

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

} // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Windows opens no file relative to a folder handle, so each folder below the root is opened
// by its path, without following a link or junction there; the handle of the last one is the
// folder's identity, which `StillInPlace` checks again before a page is put in place.
TNativeFile OpenFolderOf(const std::string& path, std::size_t treeRoot, TFailure& failure) {
    const std::string folder = FolderOf(path);
    const bool wholeFolderGiven = treeRoot >= folder.size();
    TNativeFile handle =
        OpenFolder(wholeFolderGiven ? folder : path.substr(0, treeRoot), true, failure);
    std::size_t start = wholeFolderGiven ? folder.size() : treeRoot;
    while (handle != NoFile && start < folder.size()) {
        const std::size_t slash = folder.find_first_of("/\\", start);
        const std::string name = folder.substr(start, slash - start);
        start = slash + 1;
        if (name.empty() || name == ".") {
            continue;
        }
        ::CloseHandle(handle);
        handle = OpenFolder(folder.substr(0, slash + 1), false, failure);
    }
    return handle;
}

void CloseFile(TNativeFile handle) {
    ::CloseHandle(handle);
}

bool IdentityOf(TNativeFile handle, TVolumeId& volume, TFileIndex& index) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        return false;
    }
    volume = info.dwVolumeSerialNumber;
    index = (TFileIndex{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return true;
}

} // namespace parsetta::files
