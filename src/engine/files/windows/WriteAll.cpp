// The write loop that the atomic file and the device output share: a write may take only part
// of the bytes, and takes at most 4 GiB at once.
#include "FileLayer.h"

#include "WindowsFiles.h"

#include <algorithm>
#include <cerrno>

namespace parsetta::files {

TFailure WriteAll(TNativeFile fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(fd, bytes.data(), chunk, &written, nullptr)) {
            return {"cannot write", LastErrno()};
        }
        if (written == 0) {
            return {"cannot write", ENOSPC};
        }
        bytes.remove_prefix(written);
    }
    return {};
}

} // namespace parsetta::files
