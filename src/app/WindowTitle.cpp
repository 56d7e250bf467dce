#include "WindowTitle.h"

std::string WindowTitle(std::string_view version) {
    // Releases are named by major and minor; a patch release adds its number.
    const std::size_t patch = version.rfind('.');
    if (patch != std::string_view::npos && version.find('.') < patch &&
        version.substr(patch) == ".0") {
        version = version.substr(0, patch);
    }
    return "Parsetta  [v" + std::string(version) + "]";
}
