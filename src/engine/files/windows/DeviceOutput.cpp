// Output written into an existing device ("NUL", "CON") or named pipe ("\\.\pipe\name").
#include "FileLayer.h"

#include "WindowsFiles.h"

#include <cerrno>

namespace parsetta::files {
namespace {

bool IsDeviceOrPipeType(DWORD type) {
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

} // namespace

// By name: opening a pipe to look at it would take one of its instances from its server.
bool IsDeviceOrPipe(const std::string& path) {
    return IsDeviceName(path);
}

TDeviceOutput::TDeviceOutput(const std::string& path) {
    Fd = Opened(::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                              nullptr));
    if (Fd == NoFile) {
        // A pipe whose server has no instance waiting: nobody reads it now.
        const DWORD error = ::GetLastError();
        const bool noReader = error == ERROR_PIPE_BUSY || error == ERROR_PIPE_NOT_CONNECTED;
        LastFailure = {noReader ? "no process reads the named pipe" : "cannot open",
                       noReader ? 0 : ErrnoOf(error)};
        return;
    }
    if (!IsDeviceOrPipeType(::GetFileType(Fd))) {
        LastFailure = {"not a device or a named pipe", 0};
        ::CloseHandle(Fd);
        Fd = NoFile;
    }
}

TDeviceOutput::~TDeviceOutput() {
    if (Fd != NoFile) {
        ::CloseHandle(Fd);
    }
}

bool TDeviceOutput::Write(std::string_view bytes) {
    LastFailure = WriteAll(Fd, bytes);
    return LastFailure.Step == nullptr;
}

} // namespace parsetta::files
