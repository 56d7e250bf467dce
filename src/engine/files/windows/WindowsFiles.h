// What the Windows file layer's parts share: paths from UTF-8 to the wide form that the system
// takes, the system's errors as the errno values that the job's messages are written for, and
// handles closed on every way out.
#pragma once

#include <string>

#include <windows.h>

#include "NativeFile.h"

namespace parsetta::files {

// `path` (UTF-8, "/" or "\" between names) as the system takes it: backslashes, and when it is
// longer than MAX_PATH allows, its full path behind "\\?\" ("\\?\UNC\" for a share), which
// goes past that limit. A device name ("NUL", "\\.\pipe\x") stays as it is. Empty when `path`
// is not UTF-8 (no file has such a name).
std::wstring WidePath(const std::string& path);
// The full path of `path`, always behind "\\?\": what a rename by handle takes.
std::wstring FullWidePath(const std::string& path);

// The errno value of a system error (GetLastError), so that a message says "No such file or
// directory" on every system; EIO for one that has none.
int ErrnoOf(DWORD error);
// `ErrnoOf(GetLastError())`.
int LastErrno();

// The handle `CreateFileW` gave, or `NoFile` for INVALID_HANDLE_VALUE.
inline TNativeFile Opened(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? NoFile : handle;
}

// Closes a handle on every way out of a function.
class THandleCloser {
public:
    explicit THandleCloser(TNativeFile handle) : Handle(handle) {}
    ~THandleCloser() {
        if (Handle != NoFile) {
            ::CloseHandle(Handle);
        }
    }
    THandleCloser(const THandleCloser&) = delete;
    THandleCloser& operator=(const THandleCloser&) = delete;

private:
    TNativeFile Handle;
};

// True when the path is a name that Windows gives to a device in every folder ("NUL", "CON",
// "COM1"..., with or without an extension) or names one directly ("\\.\...").
bool IsDeviceName(const std::string& path);

} // namespace parsetta::files
