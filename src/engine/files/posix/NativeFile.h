// What the file layer's interface holds of the system (POSIX): descriptors, and a file's
// identity as its device and inode numbers.
#pragma once

#include <sys/types.h>

namespace parsetta::files {

using TNativeFile = int;
inline constexpr TNativeFile NoFile = -1;
// The file system that holds a file, and the file's number in it.
using TVolumeId = dev_t;
using TFileIndex = ino_t;

// What a temporary page keeps besides its descriptor while it has a name: the slot that lets a
// signal handler remove that name (-1 when none), and whether it carries the mark of our
// temporary pages.
struct TTemporaryTrace {
    int Slot = -1;
    bool Marked = false;
};

} // namespace parsetta::files
