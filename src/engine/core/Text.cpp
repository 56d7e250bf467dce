/*
 * Narrows a view past blanks at both ends, copying nothing.
 */
#include <parsetta/Text.h>

namespace parsetta {
namespace {
bool IsTrimmed(char c) {
    // Uncast, bytes above 127 would be trimmed where `char` is signed.
    return static_cast<unsigned char>(c) <= 32;
}
} // namespace

std::string_view TrimText(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace parsetta
