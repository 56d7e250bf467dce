/*
 * Converts between code points and UTF-8 bytes, one sequence at a time. Decoding a whole text
 * repeats the single step, which moves the caller's index forward, until the index reaches the
 * end.
 */
#include "Utf8.h"

#include <stdexcept>

std::string Utf8Encode(char32_t codePoint) {
    std::string bytes;
    // Appends one byte 10xxxxxx with the six bits that start at `shift`; calls go from the highest
    // shift down to 0. U+0633 gives D8, then B3.
    auto continuation = [&](int shift) {
        bytes += static_cast<char>(0x80 | ((codePoint >> shift) & 0x3F));
    };
    if (codePoint < 0x80) {
        bytes += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        bytes += static_cast<char>(0xC0 | (codePoint >> 6));
        continuation(0);
    } else if (codePoint < 0x10000) {
        bytes += static_cast<char>(0xE0 | (codePoint >> 12));
        continuation(6);
        continuation(0);
    } else if (codePoint <= 0x10FFFF) {
        bytes += static_cast<char>(0xF0 | (codePoint >> 18));
        continuation(12);
        continuation(6);
        continuation(0);
    } else {
        throw std::invalid_argument("code point beyond Unicode");
    }
    return bytes;
}

char32_t Utf8DecodeNext(std::string_view text, std::size_t& i) {
    // `at` throws std::out_of_range when `i` is at or past the end, so the subtraction below
    // cannot wrap.
    const auto lead = static_cast<unsigned char>(text.at(i));
    // The sequence length follows from the lead byte's high bits.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || length > text.size() - i) {
        throw std::invalid_argument("malformed UTF-8");
    }
    // The mask drops the length bits of the lead byte: 1F, 0F and 07 for two, three and four
    // bytes. A single byte is kept whole, as the mask would cut 41 to 01.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            throw std::invalid_argument("malformed UTF-8");
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Moved only on success, so after a throw `i` still points at the bad sequence.
    i += length;
    return codePoint;
}

std::vector<char32_t> Utf8Decode(std::string_view text) {
    std::vector<char32_t> codePoints;
    for (std::size_t i = 0; i < text.size();) {
        codePoints.push_back(Utf8DecodeNext(text, i));
    }
    return codePoints;
}
