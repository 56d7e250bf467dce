// Byte-string helpers shared by the engine and its callers.
#pragma once

#include <cstddef>
#include <string_view>

namespace parsetta {

// `c` in lower case when it is an ASCII capital; every other byte as it is.
constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Removes every leading and trailing byte of value 32 or less; bytes 128 to 255 stay.
std::string_view TrimText(std::string_view text);

// Whether `text` ends with `lowerSuffix` (written in lower case), its ASCII letters in either
// case: file names from DOS keep their extensions in capitals ("NOWRUZ.TRD").
bool EndsWithIgnoringCase(std::string_view text, std::string_view lowerSuffix);

// The length of the well-formed UTF-8 sequence that starts at `at` in `text` (no overlong form,
// no surrogate, nothing past U+10FFFF), or 0 when none starts there or `at` is past the end.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

} // namespace parsetta
