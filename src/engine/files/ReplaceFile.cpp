/*
 * Replaces a file's content through one short-lived atomic file.
 */
#include <parsetta/Files.h>

#include "FileLayer.h"

namespace parsetta {

bool ReplaceFile(const std::string& path, std::string_view bytes) {
    files::TAtomicFile file(path);
    // The order matters: a failed open or write never reaches `Commit`.
    return file.IsOpen() && file.Write(bytes) && file.Commit();
}

} // namespace parsetta
