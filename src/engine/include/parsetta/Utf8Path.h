// Paths are UTF-8 inside every part of this system. std::filesystem takes a narrow string in
// the system's own code page (on Windows, the ANSI one, which mangles Persian names), so they
// cross into it and back through char8_t.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace parsetta {

inline std::filesystem::path Utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8String(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace parsetta
