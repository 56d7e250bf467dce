// Looking up one value of convert.ini. Needs no window, so it can be exercised on its own.
#include "ConvertUnit1.h"
#include <parsetta/Text.h>

std::string TForm1::ReadTag(const std::string& text, const std::string& tag) {
    const std::size_t open = text.find('<' + tag + '>');
    const std::size_t close = text.find("</" + tag + '>');
    if (close == std::string::npos) {
        return {};
    }
    // A text without the opening marker reads as if the marker began one byte before the text:
    // the value is then what lies between the text's first tag.size() + 1 bytes and the
    // closing marker.
    const std::size_t start = open == std::string::npos ? tag.size() + 1 : open + tag.size() + 2;
    if (close <= start) {
        return {};
    }
    return std::string(parsetta::TrimText(std::string_view(text).substr(start, close - start)));
}
