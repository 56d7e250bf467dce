/*
 * Turns UTF-8 paths into the wide form that system calls take, and system error codes into errno
 * values. Both path functions convert the text first and leave one that already has a prefix
 * untouched. WidePath adds a prefix only to long paths that name no device, while FullWidePath
 * adds it at any length; both leave that step to WithLongPrefix. No state is kept between calls
 * except the thread's last error, which LastErrno reads.
 */
#include "WindowsFiles.h"

#include <parsetta/WideText.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace parsetta::files {
namespace {

bool HasLongPrefix(std::wstring_view path) {
    return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\");
}

// The full path of `wide` behind "\\?\" (or "\\?\UNC\" for "\\server\share\..."). Such a path
// is taken as it is: no "." or ".." is resolved and "/" is no separator, so GetFullPathNameW
// resolves them first.
std::wstring WithLongPrefix(const std::wstring& wide) {
    if (HasLongPrefix(wide)) {
        return wide;
    }
    // With no buffer the call gives the size including the ending NUL, and the second call gives
    // the length without it: "C:\a" gives 5, then 4, so the resize drops the NUL.
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return wide;
    }
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(length);
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

} // namespace

bool IsDeviceName(const std::string& path) {
    if (path.starts_with("\\\\.\\") || path.starts_with("//./")) {
        return true;
    }
    const std::size_t slash = path.find_last_of("/\\");
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // "NUL.txt" and "nul " are the device too.
    name = name.substr(0, name.find('.'));
    // Runs after the cut at the first dot, so "nul .txt" becomes "nul " and then "nul".
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    if (name == "NUL" || name == "CON" || name == "PRN" || name == "AUX" || name == "CONIN$" ||
        name == "CONOUT$") {
        return true;
    }
    // "COM1" to "COM9" match; "COM0" and "COM10" are ordinary names.
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
           name[3] >= '1' && name[3] <= '9';
}

std::wstring WidePath(const std::string& path) {
    std::wstring wide = WideText(path);
    if (HasLongPrefix(wide)) {
        return wide;
    }
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    // MAX_PATH is 260, so the prefix starts at 248 characters, the lower limit that Windows sets
    // for creating a folder. A device name must not get it, since behind "\\?\" "NUL" would be an
    // ordinary file name.
    if (wide.size() < MAX_PATH - 12 || IsDeviceName(path)) {
        return wide;
    }
    return WithLongPrefix(wide);
}

std::wstring FullWidePath(const std::string& path) {
    std::wstring wide = WideText(path);
    if (!HasLongPrefix(wide)) {
        std::replace(wide.begin(), wide.end(), L'/', L'\\');
    }
    return WithLongPrefix(wide);
}

int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return EPIPE;
    default:
        return EIO;
    }
}

// Call it right after the failed call, as another system call may replace the thread's last error.
int LastErrno() {
    return ErrnoOf(::GetLastError());
}

} // namespace parsetta::files
