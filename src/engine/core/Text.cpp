/*
 * Helpers that look at text byte by byte, without copying it: trimming, a suffix test and the
 * recognition of one UTF-8 character.
 */
#include <parsetta/Text.h>

#include <algorithm>

namespace parsetta {
namespace {
// The 0 past the end is neither a lead nor a continuation byte, so a sequence cut off by the end
// fails without a length check.
unsigned char ByteAt(std::string_view text, std::size_t at) {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0;
}

// Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 letters
// would be trimmed.
bool IsTrimmed(char c) {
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

// Only `text` is folded, so the suffix must be in lower case already.
bool EndsWithIgnoringCase(std::string_view text, std::string_view lowerSuffix) {
    if (text.size() < lowerSuffix.size()) {
        return false;
    }
    return std::equal(lowerSuffix.begin(), lowerSuffix.end(), text.end() - lowerSuffix.size(),
                      [](char lower, char c) { return AsciiLower(c) == lower; });
}

// Gives 0 for ASCII as well as for invalid bytes, so callers handle bytes below 0x80 first.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
    const unsigned char lead = ByteAt(text, at);
    std::size_t length = 0;
    // The range of the second byte; it rules out overlong forms, surrogates and values past
    // U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = ByteAt(text, at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

} // namespace parsetta
