// UTF-8 for the document builder and the tests, written apart from the engine's encoder so that
// the tests compare the engine against an independent reference.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The UTF-8 bytes of one code point (0 to 0x10FFFF).
std::string Utf8Encode(char32_t codePoint);

// The code point of the UTF-8 sequence that starts at `i`, moving `i` past it. Throws
// std::invalid_argument on a malformed sequence, so that a typo in a test's text fails loudly.
char32_t Utf8DecodeNext(std::string_view text, std::size_t& i);

// The code points of well-formed UTF-8 text (throws as `Utf8DecodeNext` does).
std::vector<char32_t> Utf8Decode(std::string_view text);
