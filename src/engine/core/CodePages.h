// The code pages that plain runs may be written in, as tables of their upper halves.
#pragma once

#include <array>

#include <parsetta/Options.h>

#include "CharTables.h"
#include "CodePageTables.h"

namespace parsetta::core {

// The code points of bytes 0x80-0xFF in a code page; 0 where it leaves a byte undefined. The
// lower half is ASCII in every one of them.
using TUpperHalf = std::array<char32_t, 128>;

// How many values TPlainEncoding has, AsIs included.
inline constexpr std::size_t PlainEncodingCount = 6;

// The upper half of `encoding`; none for AsIs.
constexpr const TUpperHalf* UpperHalf(TPlainEncoding encoding) {
    switch (encoding) {
    case TPlainEncoding::Windows1252:
        return &generated::Windows1252;
    case TPlainEncoding::Iso8859_1:
        return &generated::Iso88591;
    case TPlainEncoding::Iso8859_15:
        return &generated::Iso885915;
    case TPlainEncoding::Cp437:
        return &generated::Cp437;
    case TPlainEncoding::Cp850:
        return &generated::Cp850;
    case TPlainEncoding::AsIs:
        break;
    }
    return nullptr;
}

// The character of `byte` in the code page whose upper half is `upper`: U+FFFD where it is
// undefined.
constexpr char32_t CodePagePoint(const TUpperHalf& upper, unsigned char byte) {
    if (byte < 0x80) {
        return byte;
    }
    const char32_t point = upper[byte - 0x80];
    return point != 0 ? point : U'\uFFFD';
}

// Each byte of a code page as its UTF-8 character, for plain runs copied into a page.
constexpr TCharTable CodePageChars(const TUpperHalf& upper) {
    TCharTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[byte].Length = static_cast<std::uint8_t>(EncodeUtf8(
            static_cast<std::int32_t>(CodePagePoint(upper, static_cast<unsigned char>(byte))),
            table[byte].Bytes));
    }
    return table;
}

} // namespace parsetta::core
