#include "SettingsText.h"

#include <parsetta/Text.h>

std::string ReadSettingsTag(std::string_view text, std::string_view tag) {
    const std::string openMarker = "<" + std::string(tag) + ">";
    const std::string closeMarker = "</" + std::string(tag) + ">";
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
