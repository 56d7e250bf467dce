// Reading whole inputs, and telling whether two names lead to one file.
#include "FileLayer.h"

#include "WindowsFiles.h"

#include <algorithm>
#include <cerrno>

namespace parsetta::files {
namespace {

// Another program may go on writing, renaming or removing the file while it is read.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens `path` for `access`; a folder opens too (so that it can be told apart).
TNativeFile OpenExisting(const std::string& path, DWORD access) {
    return Opened(::CreateFileW(WidePath(path).c_str(), access, ShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

} // namespace

TFileRead ReadWholeFile(const std::string& path, std::int64_t sizeLimit, std::size_t treeRoot) {
    TFileRead result;
    if (treeRoot < FolderOf(path).size()) {
        // Its folders are checked one by one first; Windows opens nothing below a handle.
        const TFolder folder(path, treeRoot);
        if (!folder.IsOpen()) {
            result.Failure = folder.Failure();
            return result;
        }
    }
    const TNativeFile file = OpenExisting(path, GENERIC_READ);
    if (file == NoFile) {
        result.Failure = {"cannot open", LastErrno()};
        return result;
    }
    THandleCloser closer(file);
    // Only a file on a disk has a size to read; a folder, pipe or device cannot be converted. A
    // folder fails with the error that reading it gives, a reason without a step.
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        result.Failure = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                             ? TFailure{nullptr, EISDIR}
                             : TFailure{"not a regular file", 0};
        return result;
    }
    const std::int64_t fileSize =
        (std::int64_t{info.nFileSizeHigh} << 32) | std::int64_t{info.nFileSizeLow};
    if (fileSize >= sizeLimit) {
        result.Opened = true;
        result.TooLarge = true;
        return result;
    }
    const auto size = static_cast<std::size_t>(fileSize);
    result.Buffer.reset(new char[size]);
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file, result.Buffer.get() + done, chunk, &got, nullptr)) {
            // Bytes the system could not give are no document: the file is as good as unopened.
            result.Failure = {CannotRead, LastErrno()};
            result.Buffer.reset();
            return result;
        }
        if (got == 0) {
            break; // the file shrank while we read it
        }
        done += got;
    }
    result.Opened = true;
    result.Size = done;
    return result;
}

// By volume serial number and file index, as a hard link or another spelling of the name (its
// letter case, a short 8.3 name) leads to the same file.
bool SameFile(const std::string& a, const std::string& b) {
    const TNativeFile first = OpenExisting(a, FILE_READ_ATTRIBUTES);
    THandleCloser firstCloser(first);
    const TNativeFile second = first == NoFile ? NoFile : OpenExisting(b, FILE_READ_ATTRIBUTES);
    THandleCloser secondCloser(second);
    BY_HANDLE_FILE_INFORMATION one{};
    BY_HANDLE_FILE_INFORMATION other{};
    return second != NoFile && ::GetFileInformationByHandle(first, &one) &&
           ::GetFileInformationByHandle(second, &other) &&
           one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

} // namespace parsetta::files
