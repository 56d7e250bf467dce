// What the system lets a batch use: the limits that decide how many workers it starts.
#pragma once

#include <cstddef>
#include <optional>

namespace parsetta::files {

// The address space left under the process's limit; none when there is no limit.
std::optional<std::size_t> SpareAddressSpace();

// How many files (descriptors, handles) the process may hold open; none when there is no limit.
std::optional<std::size_t> OpenFileLimit();

} // namespace parsetta::files
