// What the file layer's interface holds of the system (Windows): handles, and a file's
// identity as its volume's serial number and its file index on that volume.
#pragma once

#include <cstdint>

namespace parsetta::files {

// A HANDLE; the layer turns INVALID_HANDLE_VALUE into `NoFile` as it opens.
using TNativeFile = void*;
inline constexpr TNativeFile NoFile = nullptr;
using TVolumeId = std::uint32_t;
using TFileIndex = std::uint64_t;

// A temporary page keeps nothing besides its handle: it is deleted on close until it is in
// place, so no signal handler or later run has anything to remove.
struct TTemporaryTrace {};

} // namespace parsetta::files
