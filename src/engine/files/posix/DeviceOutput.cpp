// Output written into an existing device or named pipe.
#include "FileLayer.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parsetta::files {

bool IsDeviceOrPipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
}

TDeviceOutput::TDeviceOutput(const std::string& path) {
    // Not blocking: a pipe without a reader fails with ENXIO instead of waiting for one.
    Fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0) {
        LastFailure = {errno == ENXIO ? "no process reads the named pipe" : "cannot open",
                       errno == ENXIO ? 0 : errno};
        return;
    }
    struct stat info {};
    const int flags = ::fcntl(Fd, F_GETFL);
    if (::fstat(Fd, &info) != 0 || !(S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        LastFailure = {"not a device or a named pipe", 0};
    } else if (flags < 0 || ::fcntl(Fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // From here on a full pipe waits for its reader, as any writer does.
        LastFailure = {"cannot open", errno};
    } else {
        return;
    }
    ::close(Fd);
    Fd = -1;
}

TDeviceOutput::~TDeviceOutput() {
    if (Fd >= 0) {
        ::close(Fd);
    }
}

bool TDeviceOutput::Write(std::string_view bytes) {
    LastFailure = WriteAll(Fd, bytes);
    return LastFailure.Step == nullptr;
}

} // namespace parsetta::files
