// Text for XML documents: plain runs' bytes made into characters XML allows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "CodePages.h"

namespace parsetta::core {

// Turns bytes that are meant to be UTF-8 into valid UTF-8 as a browser decodes them: each
// invalid sequence (its longest start that could still have been valid) becomes one U+FFFD.
// Line feed, carriage return, vertical tab and form feed become a space each (a paragraph is one
// line); the other controls but tab, DEL, U+FFFE and U+FFFF are left out (XML 1.0 does not
// allow most of them). A sequence may be split across calls.
class TUtf8Cleaner {
public:
    // `xml` false keeps U+FFFE and U+FFFF, which are characters outside XML. With `codePage`,
    // each byte is read as a character of the code page whose upper half it is instead of as
    // UTF-8, with the same rules for the characters.
    explicit TUtf8Cleaner(bool xml = true, const TUpperHalf* codePage = nullptr)
        : Xml(xml), CodePage(codePage) {}
    // A code page alone would be taken for `xml`.
    TUtf8Cleaner(const TUpperHalf*) = delete;

    // Appends the characters of `bytes` to `out`; a sequence left incomplete waits for more.
    void Clean(std::string_view bytes, std::string& out);
    // An incomplete sequence left waiting becomes U+FFFD: something else comes between.
    void Interrupt(std::string& out);
    // Whether an incomplete sequence waits.
    bool Waiting() const { return Needed != 0; }

private:
    void Emit(std::uint32_t codePoint, std::string& out);

    bool Xml;
    const TUpperHalf* CodePage;
    std::uint32_t CodePoint = 0;
    int Needed = 0;
    int Seen = 0;
    std::uint8_t Lower = 0x80;
    std::uint8_t Upper = 0xBF;
};

// The characters of `bytes` as a plain run's are made: `TUtf8Cleaner` over all of them.
std::string XmlCharacters(std::string_view bytes);

// Appends `text` with & < > and " written as XML references.
void AppendEscaped(std::string_view text, std::string& out);
// How many bytes `AppendEscaped` writes for `c`.
std::size_t EscapedSize(char c);

} // namespace parsetta::core
