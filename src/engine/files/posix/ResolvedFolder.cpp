// Where a folder is, its links followed.
#include <parsetta/Files.h>

#include <cstdlib>
#include <memory>

namespace parsetta {

std::optional<std::string> ResolvedFolder(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(folder.c_str(), nullptr),
                                                               &std::free);
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

} // namespace parsetta
