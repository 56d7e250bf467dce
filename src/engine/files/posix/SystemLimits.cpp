// The process's resource limits (getrlimit), and its address space in use (/proc).
#include "SystemLimits.h"

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace parsetta::files {

// Empty means no limit or no way to measure it, while 0 means the limit is used up.
std::optional<std::size_t> SpareAddressSpace() {
    rlimit space{};
    if (::getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    // The first number in statm is the total virtual size in pages, which is what RLIMIT_AS
    // bounds.
    std::size_t pages = 0;
    std::ifstream statm("/proc/self/statm");
    if (!(statm >> pages)) {
        return std::nullopt;
    }
    const std::size_t used = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Compared first because the unsigned difference would wrap to a huge value.
    return space.rlim_cur > used ? space.rlim_cur - used : 0;
}

std::optional<std::size_t> OpenFileLimit() {
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0 || descriptors.rlim_cur == RLIM_INFINITY) {
        return std::nullopt;
    }
    // The soft limit, which also counts descriptors already open.
    return descriptors.rlim_cur;
}

} // namespace parsetta::files
