// The write loop that the atomic file and the device output share: a write may take only part
// of the bytes, or be interrupted by a signal.
#include "FileLayer.h"

#include <cerrno>
#include <unistd.h>

namespace parsetta::files {

bool WriteAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace parsetta::files
