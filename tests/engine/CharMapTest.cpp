// The character map against the reference written from the character tables, the YEH switch,
// the decoder's use of the map, and EncodeUtf8 at the bounds of its ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "EngineTestSupport.h"
#include "ReferenceCharMap.h"
#include "TrdBuilder.h"
#include <parsetta/Converter.h>

namespace {

using namespace std::string_literals;

void ExpectMapIs(const TConverter& converter, bool farsiYeh) {
    const auto& expected = ReferenceCharMap(farsiYeh);
    for (int code = 0; code < 256; ++code) {
        EXPECT_EQ(converter.CharMap[code], expected[code]) << "code " << code;
    }
}

TEST(CharMap, EveryEntryAfterConstruction) {
    const TConverter converter;
    ExpectMapIs(converter, false);
}

TEST(CharMap, SetYehSwitchesOnlyTheSevenYehEntries) {
    TConverter converter;
    converter.SetYeh(true);
    ExpectMapIs(converter, true);
    converter.SetYeh(true);
    ExpectMapIs(converter, true);
    converter.SetYeh(false);
    ExpectMapIs(converter, false);
}

// Bytes spelled out from the tables, so that a slip in the reference map cannot hide one in
// the engine.
TEST(CharMap, SpotChecksInBytes) {
    TConverter converter;
    const struct {
        int Code;
        std::string Bytes;
    } cases[] = {
        {90, "\xD8\xA7"},
        {70, "\xEF\xB7\xB2"},
        {33, "\xE2\x97\x8F"},
        {64, "\xC2\xBB"},
        {88, "\xE2\x80\x8C"},
        {234, "\xD9\x84\xD8\xA7"},
        {244, "\xD8\xA7\xD9\x8B"},
        {34, "&quot;"},
        {60, "&gt;"},
        {62, "&lt;"},
        {40, ")"},
        {41, "("},
        {68, "\\"},
        {82, "\xD9\x91"},
        {87, "\xD9\x91"},
        {125, "\xD9\x89"},
        {123, "\xD9\x8A"},
        {132, " "},
        {0, ""},
        {31, ""},
        {79, ""},
        {254, ""},
        {255, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(converter.CharMap[c.Code], c.Bytes) << "code " << c.Code;
    }
    converter.SetYeh(true);
    EXPECT_EQ(converter.CharMap[125], "\xDB\x8C");
    EXPECT_EQ(converter.CharMap[231], "\xD9\x89");
    EXPECT_EQ(converter.CharMap[249], "\xD9\x84\xD9\x89");
    EXPECT_EQ(converter.CharMap[246], "\xD9\x81\xD9\x8A");
}

// Each code in a paragraph of its own, so that the decoder's output of every code shows,
// digits included, with either form of YEH.
TEST(CharMap, TheDecoderWritesTheMapOfTheCurrentYeh) {
    TrdBuilder builder;
    builder.Header();
    for (int code = 0; code < 256; ++code) {
        if (code != 0x0F && code != 0x1F && code != 0xFF) {
            builder.Raw({static_cast<std::uint8_t>(code)}).EndParagraph();
        }
    }
    const std::string document = builder.End().TakeBytes();
    for (const bool farsiYeh : {false, true}) {
        TLoadedConverter loaded(document);
        loaded.Converter.SetYeh(farsiYeh);
        loaded.Converter.Pos = loaded.Converter.BodyStart;
        const auto paragraphs = ReadAllParagraphs(loaded.Converter);
        ASSERT_EQ(paragraphs.size(), 254U); // 253 codes and the empty paragraph before 1F
        const auto& expected = ReferenceCharMap(farsiYeh);
        std::size_t i = 0;
        for (int code = 0; code < 256; ++code) {
            if (code != 0x0F && code != 0x1F && code != 0xFF) {
                EXPECT_EQ(paragraphs[i++], expected[code])
                    << "code " << code << (farsiYeh ? ", Farsi YEH" : ", Arabic YEH");
            }
        }
    }
}

TEST(EncodeUtf8, BoundsOfEachLength) {
    const struct {
        std::int32_t CodePoint;
        std::string Bytes;
    } cases[] = {
        {0, "\0"s},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD800, "\xED\xA0\x80"}, // surrogates are not checked
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {0x200000, ""},
        {0x7FFFFFFF, ""},
        {-1, "\xFF"}, // the low 8 bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TConverter::EncodeUtf8(c.CodePoint), c.Bytes) << std::hex << c.CodePoint;
    }
}

} // namespace
