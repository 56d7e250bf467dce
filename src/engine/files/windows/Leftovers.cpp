// Temporary pages that killed runs left: on Windows none, for each is deleted on close until it
// is put in place, and the system closes a dead process's handles.
#include <parsetta/Files.h>

namespace parsetta {

std::size_t RemoveLeftoverTemporaries(const std::string&, const std::vector<std::string>&) {
    return 0;
}

} // namespace parsetta
