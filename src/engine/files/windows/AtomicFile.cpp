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

} // namespace

TAtomicFile::TAtomicFile(std::string target, std::size_t treeRoot, TTemporaryKind)
    : TargetPath(std::move(target)), Folder(TargetPath, treeRoot), TargetName(NameOf(TargetPath)) {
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
    WIN32_FILE_ATTRIBUTE_DATA info{};
    const bool exists =
        ::GetFileAttributesExW(WidePath(TargetPath).c_str(), GetFileExInfoStandard, &info) != 0;
    // A folder or a device is never replaced by a page.
    if (TargetName.empty() || IsDeviceName(TargetPath) ||
        (exists && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
        Fail("not a regular file", 0);
        return;
    }
    if (!CreateNamed()) {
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

TAtomicFile::~TAtomicFile() {
    Discard();
}

bool TAtomicFile::Fail(const char* step, int error) {
    LastFailure = {step, error};
    return false;
}

// An exclusive new name, never an existing file; deleted on close from its first moment. Only
// this process may open it meanwhile, and only to delete or rename it.
bool TAtomicFile::CreateNamed() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        TempPath = NewTemporaryPath(FolderOf(TargetPath));
        Fd = Opened(::CreateFileW(WidePath(TempPath).c_str(), GENERIC_WRITE | DELETE | WRITE_DAC,
                                  FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
        if (Fd != NoFile) {
            if (!SetDeleteOnClose(Fd, true)) {
                Fail("cannot create a temporary file", LastErrno());
                // Not yet delete-on-close: removed by name.
                ::CloseHandle(Fd);
                Fd = NoFile;
                ::DeleteFileW(WidePath(TempPath).c_str());
                TempPath.clear();
                return false;
            }
            return true;
        }
        const DWORD error = ::GetLastError();
        TempPath.clear();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return Fail("cannot create a temporary file", ErrnoOf(error));
        }
    }
    return Fail("cannot create a temporary file", EEXIST);
}

bool TAtomicFile::Write(std::string_view bytes) {
    if (const TFailure failure = WriteAll(Fd, bytes); failure.Step != nullptr) {
        return Fail(failure.Step, failure.Error);
    }
    Written += bytes.size();
    return true;
}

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
