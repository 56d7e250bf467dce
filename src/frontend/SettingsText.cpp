#include "SettingsText.h"

#include <parsetta/Text.h>

std::string ReadSettingsTag(std::string_view text, std::string_view tag) {
    // Appended, not added: GCC 12 warns of an overlap that cannot happen in "<" + std::string
    // (its -Wrestrict false positive).
    const std::string openMarker = std::string("<").append(tag).append(">");
    const std::string closeMarker = std::string("</").append(tag).append(">");
    const std::size_t open = text.find(openMarker);
    const std::size_t close = text.find(closeMarker);
    if (close == std::string_view::npos) {
        return {};
    }
    const std::size_t start =
        open == std::string_view::npos ? tag.size() + 1 : open + tag.size() + 2;
    if (close <= start) {
        return {};
    }
    return std::string(parsetta::TrimText(text.substr(start, close - start)));
}
