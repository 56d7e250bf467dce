// Whether a folder tells names apart by their letter case, as the folder itself answers: NTFS
// and FAT do not (unless a folder is made case-sensitive), a share may.
#include <parsetta/Files.h>

#include "FileLayer.h"
#include "TemporaryNames.h"
#include "WindowsFiles.h"

namespace parsetta {

// A fresh file of ours, deleted when closed, is created exclusively and looked up in the other
// case.
bool FolderIgnoresCase(const std::string& folder) {
    const std::string prefix =
        folder.empty() || folder.back() == '/' || folder.back() == '\\' ? folder : folder + "/";
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string probe = files::NewTemporaryPath(prefix);
        const std::string other = files::InOtherCase(prefix, probe);
        if (::GetFileAttributesW(files::WidePath(other).c_str()) != INVALID_FILE_ATTRIBUTES) {
            continue; // that name is taken: try another
        }
        const HANDLE file = ::CreateFileW(files::WidePath(probe).c_str(), GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) {
                continue;
            }
            return false; // a folder that takes no file takes no page either
        }
        const bool ignoresCase =
            ::GetFileAttributesW(files::WidePath(other).c_str()) != INVALID_FILE_ATTRIBUTES;
        ::CloseHandle(file);
        return ignoresCase;
    }
    return false;
}

} // namespace parsetta
