// Flushing to the disk. Each page is flushed on its own (FlushFileBuffers): flushing a whole
// volume needs an administrator's rights, and a folder's entries are in the file system's
// journal, which no process flushes by itself.
#include "FileLayer.h"

namespace parsetta::files {

bool FlushFileSystemOf(TNativeFile) {
    return false;
}

bool HeldInMemoryOnly(TNativeFile) {
    return false;
}

TFailure FlushFolder(const std::string&) {
    return {};
}

} // namespace parsetta::files
