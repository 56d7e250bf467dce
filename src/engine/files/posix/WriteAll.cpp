// The write loop that the atomic file and the device output share: a write may take only part
// of the bytes, or be interrupted by a signal.
#include "FileLayer.h"

#include <cerrno>
#include <unistd.h>

namespace parsetta::files {

TFailure WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return {"cannot write", n < 0 ? errno : ENOSPC};
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

} // namespace parsetta::files
