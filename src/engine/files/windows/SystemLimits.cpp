// Windows sets a process no limit of address space (a 64-bit one has terabytes) nor of
// handles (millions): neither bounds the workers of a batch.
#include "SystemLimits.h"

namespace parsetta::files {

std::optional<std::size_t> SpareAddressSpace() {
    return std::nullopt;
}

std::optional<std::size_t> OpenFileLimit() {
    return std::nullopt;
}

} // namespace parsetta::files
