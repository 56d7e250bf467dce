/*
 * Checks the document builder against the reference map and against bytes written out by hand. Two
 * tests go through the character codes in opposite directions, from character to code and from map
 * entry to code, so a gap on either side shows up. The others fix the number of filled map
 * entries, the exact bytes of a small document and the input that the builder must refuse.
 */
#include "TrdBuilder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ReferenceCharMap.h"
#include "Utf8.h"

namespace {

using namespace std::string_literals;

// What the output of a Farsi code says for a character: its UTF-8, or the character reference
// the map writes for it.
std::string OutputFor(char32_t character) {
    // These three characters are the ones that the reference map holds as HTML references instead
    // of as themselves.
    switch (character) {
    case U'"':
        return "&quot;";
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    default:
        return Utf8Encode(character);
    }
}

TEST(TrdBuilder, EveryFarsiCodeGivesItsCharacterBack) {
    for (char32_t character = 0; character < 0x10000; ++character) {
        const int code = TrdBuilder::FarsiCode(character);
        // A negative result means that the character has no code, as for most of the range tried
        // here.
        if (code < 0) {
            continue;
        }
        // U+06CC is found only in the Farsi form of the map, and U+064A alone only in the other,
        // so each character is looked up in the form that can hold it.
        const bool farsiYeh = character == U'\u06CC';
        EXPECT_EQ(ReferenceCharMap(farsiYeh)[code], OutputFor(character))
            << "U+" << std::hex << static_cast<int>(character) << " -> code " << std::dec << code;
    }
}

TEST(TrdBuilder, EveryCharacterOfTheMapHasACode) {
    for (const bool farsiYeh : {false, true}) {
        const auto& map = ReferenceCharMap(farsiYeh);
        for (int code = 0; code < 256; ++code) {
            const auto characters = Utf8Decode(map[code]);
            if (characters.size() != 1) {
                continue; // empty entries, ligatures and references
            }
            // Asks only that some code exists, not this very one: U+0628, for example, has the
            // codes 91, 133, 164 and 204.
            EXPECT_GE(TrdBuilder::FarsiCode(characters[0]), 0) << "code " << code;
        }
    }
}

TEST(TrdBuilder, ReferenceMapHas221Entries) {
    int filled = 0;
    for (const auto& entry : ReferenceCharMap(false)) {
        filled += entry.empty() ? 0 : 1;
    }
    // Codes 32 to 253 are 222 in number, and only 79 among them has no text.
    EXPECT_EQ(filled, 221);
}

TEST(TrdBuilder, WritesADocument) {
    TrdBuilder builder;
    builder.Markers().Font(0x0AC4, TrdStyle::Bold).Font(0xF12C, 7, 9).HeaderEnd();
    const std::size_t bodyStart = builder.Size();
    // Records are numbered from 3, so the two fonts above are 3 and 4.
    EXPECT_EQ(builder.NextFontNumber(), 5);
    builder.FarsiOn()
        .Farsi("سلام «ی»")
        .Digits("120")
        .FontCode(3)
        .FarsiOff()
        .Plain("a<b")
        .EndParagraph()
        .Mode(7)
        .EndParagraph("xyz")
        .End();
    const std::string bytes = builder.Bytes();
    // The marker is split into two literals because C is a hexadecimal digit and would be read as
    // part of the escape before it. The `s` suffix keeps the zero bytes, and the font size 0x0AC4
    // appears low byte first.
    EXPECT_EQ(bytes.substr(0, bodyStart), "\x01\x02\x03"
                                          "\x1B"
                                          "C\x01\x02\x03"
                                          "\x1B"
                                          "C\x01\x02\x03"
                                          "\x1B"
                                          "C\x01\x02\x03"
                                          "\x1BY\xC4\x0A\x07\x08"
                                          "\x1BY\x2C\xF1\x07\x09"
                                          "\x01\x02\x03\x00\x06"s);
    // The Farsi text takes one byte a character, with « as 0x41 and » as 0x40, while digits are
    // stored in the order given. The second paragraph ends with "xyz" in place of the default
    // bytes 01 02 03.
    EXPECT_EQ(bytes.substr(bodyStart), "\x0F\x01"
                                       "\x69\x76\x5A\x77\x20\x41\x7B\x40"
                                       "120"
                                       "\xFF\x03\x0F\x00"
                                       "a<b"
                                       "\x01\x02\x03\x00\x06"
                                       "\x0F\x07"
                                       "xyz\x00\x06"
                                       "\x1F"s);
    // Taking the bytes also leaves the builder empty.
    EXPECT_EQ(builder.TakeBytes(), bytes);
    EXPECT_EQ(builder.Size(), 0U);
}

TEST(TrdBuilder, RefusesWhatWouldNotReadBack) {
    TrdBuilder builder;
    EXPECT_THROW(builder.Farsi("سa"), std::invalid_argument);    // no code gives ASCII letters
    EXPECT_THROW(builder.Farsi("س\xD8"), std::invalid_argument); // cut UTF-8
    EXPECT_THROW(builder.Digits("1a"), std::invalid_argument);
    EXPECT_THROW(builder.Plain("a\x1F"), std::invalid_argument); // end byte
    EXPECT_THROW(builder.Plain("\xFF"), std::invalid_argument);  // font code
    EXPECT_THROW(builder.Plain("\x0F"), std::invalid_argument);  // mode code
    // Without the `s` suffix the literal would end at its zero byte, and the call would get an
    // empty text.
    EXPECT_THROW(builder.Plain("\x00\x06"s), std::invalid_argument);
    EXPECT_THROW(builder.EndParagraph("ab"), std::invalid_argument);
    EXPECT_THROW(builder.Font(0x10000), std::invalid_argument);
    // All the calls share one builder, so this also shows that a refused text leaves no part
    // behind, not even the valid letter before the wrong one.
    EXPECT_EQ(builder.Size(), 0U);
}

} // namespace
