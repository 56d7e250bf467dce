// A page written beside its target and put in place only when complete. Windows has no
// nameless files: the temporary has a fresh name and is marked delete-on-close from its first
// moment, so that the system removes it when this process ends, however it ends.
#include "FileLayer.h"

#include "TemporaryNames.h"
#include "WindowsFiles.h"

#include <aclapi.h>
#include <cerrno>
#include <vector>

namespace parsetta::files {
namespace {

bool SetDeleteOnClose(TNativeFile file, bool deleteOnClose) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

// Gives the new page the access rules (DACL) of the page it replaces, inherited or its own as
// they were there. Its owner stays this process's user, as only an administrator may give
// another.
bool KeepAccessRules(const std::string& target, TNativeFile created) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(WidePath(target).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION which =
        DACL_SECURITY_INFORMATION |
        ((control & SE_DACL_PROTECTED) != 0 ? PROTECTED_DACL_SECURITY_INFORMATION
                                            : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD error =
        ::SetSecurityInfo(created, SE_FILE_OBJECT, which, nullptr, nullptr, dacl, nullptr);
    ::LocalFree(descriptor);
    ::SetLastError(error);
    return error == ERROR_SUCCESS;
}

// Renames the open file `file` over `target` in one step; where the file system cannot rename
// by handle, by its name.
bool RenameOver(TNativeFile file, const std::string& temporary, const std::string& target) {
    const std::wstring targetPath = FullWidePath(target);
    const std::size_t nameBytes = targetPath.size() * sizeof(wchar_t);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(targetPath.begin(), targetPath.end(), rename->FileName);
    if (::SetFileInformationByHandle(file, FileRenameInfo, rename,
                                     static_cast<DWORD>(buffer.size()))) {
        return true;
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED &&
        error != ERROR_INVALID_FUNCTION) {
        return false;
    }
    return ::MoveFileExW(FullWidePath(temporary).c_str(), targetPath.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// An exclusive new file under a fresh name in `folder` (its path in `path`), never an existing
// file; deleted on close from its first moment. Only this process may open it meanwhile, and
// only to delete or rename it. `NoFile` with the error and `path` empty when none was made.
TNativeFile CreateTemporaryIn(const std::string& folder, std::string& path, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = NewTemporaryPath(folder);
        const TNativeFile file = Opened(
            ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE | DELETE | WRITE_DAC,
                          FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file != NoFile) {
            if (SetDeleteOnClose(file, true)) {
                return file;
            }
            error = LastErrno();
            // Not yet delete-on-close: removed by name.
            ::CloseHandle(file);
            ::DeleteFileW(WidePath(path).c_str());
            path.clear();
            return NoFile;
        }
        const DWORD created = ::GetLastError();
        path.clear();
        if (created != ERROR_FILE_EXISTS && created != ERROR_ALREADY_EXISTS) {
            error = ErrnoOf(created);
            return NoFile;
        }
    }
    error = EEXIST;
    return NoFile;
}

} // namespace

// Windows looks every target up: its page is renamed over the target in any case.
void TAtomicFile::CreateTemporary(TTemporaryKind, const std::vector<const std::string*>& inputs,
                                  bool) {
    if (SameFileAsAny(TargetPath, inputs)) {
        Fail(TargetIsAnInput, 0);
        return;
    }
    WIN32_FILE_ATTRIBUTE_DATA info{};
    const bool exists =
        ::GetFileAttributesExW(WidePath(TargetPath).c_str(), GetFileExInfoStandard, &info) != 0;
    // A folder or a device is never replaced by a page.
    if (IsDeviceName(TargetPath) ||
        (exists && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
        Fail("not a regular file", 0);
        return;
    }
    int error = 0;
    Fd = CreateTemporaryIn(FolderOf(TargetPath), TempPath, error);
    if (Fd == NoFile) {
        Fail("cannot create a temporary file", error);
        return;
    }
    Folder.Release();
    BY_HANDLE_FILE_INFORMATION created{};
    if (!::GetFileInformationByHandle(Fd, &created)) {
        Fail("cannot create a temporary file", LastErrno());
        Discard();
        return;
    }
    VolumeId = created.dwVolumeSerialNumber;
    TargetExisted = exists;
    if (exists && !KeepAccessRules(TargetPath, Fd)) {
        Fail("cannot set the permissions", LastErrno());
        Discard();
    }
}

// Windows writes a file's cache back on its own; the flush waits for the rest.
void TAtomicFile::StartWriteBack(std::size_t) {}

bool TAtomicFile::Flush() {
    if (!::FlushFileBuffers(Fd)) {
        Fail("cannot flush to the disk", LastErrno());
        Discard();
        return false;
    }
    return true;
}

// The disposition is cleared only for the rename: a process killed between the two leaves the
// complete page under its temporary name, which nothing else ever opens.
bool TAtomicFile::PutInPlace() {
    Folder.Release();
    if (!SetDeleteOnClose(Fd, false)) {
        Fail("cannot rename into place", LastErrno());
        Discard();
        return false;
    }
    if (!RenameOver(Fd, TempPath, TargetPath)) {
        Fail("cannot rename into place", LastErrno());
        SetDeleteOnClose(Fd, true);
        Discard();
        return false;
    }
    TempPath.clear();
    ::CloseHandle(Fd);
    Fd = NoFile;
    return true;
}

// Closing the handle removes the temporary file: it is delete-on-close until it is in place.
void TAtomicFile::Discard() {
    if (Fd != NoFile) {
        ::CloseHandle(Fd);
        Fd = NoFile;
    }
    TempPath.clear();
}

} // namespace parsetta::files
