// The four scans that find a document's landmarks: FindBytes, FindBodyStart, FindParagraphEnd
// and ClassifyLine. Documents are written in hex here: the offsets are the point.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/Converter.h>

namespace {

struct TFindBytesCase {
    const char* Name;
    const char* Data;
    const char* Pattern;
    std::int32_t Start;
    // The limit binds only a match's first byte: with limit 2, "41 00 06" still gives 1 for the
    // pair 00 06, whose second byte lies at offset 2.
    std::int32_t End;
    std::int32_t Expected;
};

TEST(FindBytes, FindsTheFirstMatchBeforeTheLimit) {
    const TFindBytesCase cases[] = {
        {"match at start", "41 1B 59 42", "1B 59", 1, -1, 1},
        {"first match after start", "1B 59 41 1B 59", "1B 59", 1, -1, 3},
        {"one-byte pattern", "41 42 1F 43", "1F", 0, -1, 2},
        {"first byte alone is no match", "1B 41 1B 59", "1B 59", 0, -1, 2},
        {"start at the end of the data", "41 42", "42", 2, -1, -1},
        {"start at an explicit limit", "41 42 43", "42", 1, 1, -1},
        {"start past the data", "41", "41", 5, -1, -1},
        {"match must begin before the limit", "41 42 43", "43", 0, 2, -1},
        {"rest of the match may lie past the limit", "41 00 06", "00 06", 0, 2, 1},
        {"any negative limit is the whole data", "41 00 06", "00 06", 0, -5, 1},
        {"pattern cut by the end of the data", "41 1B", "1B 59", 0, -1, -1},
        {"pair cut by the end of the data", "06 00", "00 06", 0, -1, -1},
        {"empty data", "", "41", 0, -1, -1},
    };
    for (const auto& c : cases) {
        // A fresh converter for each row keeps rows from affecting one another. A row such as "41
        // 42 1F 43" has no body and is refused on loading, yet the scan must still work over its
        // bytes.
        const TLoadedConverter loaded(HexBytes(c.Data));
        const std::string pattern = HexBytes(c.Pattern);
        // The length goes along because a pattern may hold a zero byte, as 00 06 does.
        EXPECT_EQ(loaded.Converter.FindBytes(reinterpret_cast<const std::uint8_t*>(pattern.data()),
                                             static_cast<std::int32_t>(pattern.size()), c.Start,
                                             c.End),
                  c.Expected)
            << c.Name;
    }
}

struct TPositionCase {
    const char* Name;
    const char* Data;
    // The offset just past the 00 06 pair, or -1 when no pair counts.
    std::int32_t Expected;
};

// The expected offsets fit a search that resumes three bytes past each marker 1B 43, and at offset
// 2 after a marker that was not found (-1 + 3). In "1B 43 1B 43 1B 43 00 06 41" it takes the
// marker at 0, then from 3 the one at 4, finds no third from 7, and so seeks the pair from 2: pair
// at 6, body at 8.
TEST(FindBodyStart, FollowsTheMarkerChainToTheHeaderEndPair) {
    const TPositionCase cases[] = {
        {"markers at 0, 3 and 6, pair at 14", "1B 43 41 1B 43 41 1B 43 41 41 41 41 41 41 00 06 41",
         16},
        {"no marker: pairs before offset 2 do not count", "00 06 41 41 41 41 41 41 41 41 00 06",
         12},
        {"no marker, only pair at 0", "00 06 41 41", -1},
        {"no marker, only pair at 1", "41 00 06 41", -1},
        {"adjacent markers: the second is passed over", "1B 43 1B 43 1B 43 00 06 41", 8},
        {"a marker two bytes after the first is passed over",
         "1B 43 1B 43 41 00 06 41 41 1B 43 41 00 06", 7},
        {"pair right after the third marker is passed over",
         "1B 43 41 1B 43 41 1B 43 00 06 41 00 06", 13},
        {"pair only in front of the markers", "00 06 1B 43 41 1B 43 41 1B 43 41", -1},
        {"pair as the last bytes: empty body", "1B 43 41 1B 43 41 1B 43 41 00 06", 11},
        {"marker cut by the end of the data", "1B 43 41 1B 43 41 1B", -1},
        {"empty document", "", -1},
    };
    for (const auto& c : cases) {
        const TLoadedConverter loaded(HexBytes(c.Data));
        EXPECT_EQ(loaded.Converter.FindBodyStart(), c.Expected) << c.Name;
        // Loading keeps the result, and a document without a body is refused.
        EXPECT_EQ(loaded.Converter.BodyStart, c.Expected) << c.Name;
        // An empty body still loads: eleven bytes that end in the pair give 11, the data's own
        // size.
        EXPECT_EQ(loaded.LoadStatus, c.Expected > 0 ? "" : "Input file is not Tovarel file!")
            << c.Name;
    }
}

TEST(FindBodyStart, BuilderHeaderEndsWhereTheBodyBegins) {
    TrdBuilder builder;
    builder.Markers().Font(700, TrdStyle::Bold).HeaderEnd();
    // The size has to be read before Farsi and End add the body, while it still equals the offset
    // of the body's first byte.
    const auto bodyStart = static_cast<std::int32_t>(builder.Size());
    const TLoadedConverter loaded(builder.Farsi("سلام").End().Bytes());
    EXPECT_EQ(loaded.Converter.BodyStart, bodyStart);
}

// Shared by two tests: Expected is an offset for FindParagraphEnd and a set of flags for
// ClassifyLine. Bars in Data add no byte to the offsets.
struct TStartCase {
    const char* Name;
    const char* Data;
    std::int32_t Start;
    std::int32_t Expected;
};

// The result is the pair's offset minus three, not clamped to the start: start 3 with the pair at
// 3 gives 0, so callers must expect an end before their start. The end byte counts only when no
// pair follows the start.
TEST(FindParagraphEnd, EndsTheTextThreeBytesBeforeThePairOrAtTheEndByte) {
    const TStartCase cases[] = {
        {"text, terminator, pair", "41 42 43 | 44 45 46 00 06", 0, 3},
        {"paragraph further on", "58 58 | 41 42 43 | 44 45 46 00 06", 2, 5},
        {"empty paragraph", "44 45 46 00 06", 0, 0},
        {"pair right at start: before start", "41 42 43 | 00 06", 3, 0},
        {"pair one byte after start", "41 42 43 | 58 00 06", 3, 1},
        {"no pair: the end byte itself", "41 42 43 44 1F 45", 0, 4},
        {"neither pair nor end byte", "41 42 43", 0, -1},
        {"a pair wins over an earlier end byte", "41 1F 42 | 43 44 45 00 06", 0, 3},
        {"pairs before start do not count", "44 45 46 00 06 | 41 1F", 5, 6},
        {"0 as the last byte is no pair", "41 00", 0, -1},
        {"0 as the last byte, end byte before it", "41 1F 00", 0, 1},
        {"start past the data", "41 1F", 5, -1},
    };
    for (const auto& c : cases) {
        const TLoadedConverter loaded(HexBytes(c.Data));
        EXPECT_EQ(loaded.Converter.FindParagraphEnd(c.Start), c.Expected) << c.Name;
    }
}

TEST(FindParagraphEnd, AnswersDoNotDependOnEarlierQuestions) {
    // Text 41 42, text 43, text 44 ended by the end byte.
    TLoadedConverter loaded(HexBytes("41 42 | 01 02 03 00 06 | 43 | 01 02 03 00 06 | 44 1F"));
    // The pairs stand at 5 and 11, the end byte at 14. Starts jump back and forth on one
    // converter, so an answer remembered from one call and wrongly reused for another would show.
    // Start 5 still sees the pair at 5 and gives 2; start 6 is past it and gives 8.
    const struct {
        std::int32_t Start;
        std::int32_t Expected;
    } queries[] = {{9, 8}, {0, 2},   {4, 2},   {12, 14}, {0, 2},   {20, -1},
                   {6, 8}, {14, 14}, {15, -1}, {5, 2},   {13, 14}, {11, 8}};
    for (const auto& q : queries) {
        EXPECT_EQ(loaded.Converter.FindParagraphEnd(q.Start), q.Expected) << "from " << q.Start;
    }
}

TEST(ClassifyLine, TellsHowAParagraphOpens) {
    constexpr std::int32_t Mode = TConverter::ModeCodeFirst;
    constexpr std::int32_t Font = TConverter::FontCodeFirst;
    constexpr std::int32_t More = TConverter::MoreThanCodes;
    // The expected flags fit a comparison of lengths: More is set when the text from the start is
    // longer than the codes alone. Three spaces and 0F 01 make five bytes against two, so More is
    // set though no letter follows; 0F 01 FF 1F has three bytes of text against four of codes, so
    // it is not.
    const TStartCase cases[] = {
        {"spaces, mode code, font code, text", "20 20 0F 01 FF 05 41 42 43 44 | 01 02 03 00 06", 0,
         Mode | Font | More},
        {"font code alone", "FF 03 | 01 02 03 00 06", 0, Font},
        {"mode code then a letter", "0F 01 41 | 01 02 03 00 06", 0, Mode | More},
        {"spaces count in the distance", "20 20 20 0F 01 | 01 02 03 00 06", 0, Mode | More},
        {"mode code and font code alone", "0F 01 FF 05 | 01 02 03 00 06", 0, Mode | Font},
        {"empty paragraph", "41 42 43 00 06", 0, 0},
        {"empty paragraph whose terminator starts with FF", "FF 02 03 00 06", 0, Font},
        {"a letter", "41 | 01 02 03 00 06", 0, More},
        {"ended by the end byte", "FF 03 41 1F", 0, Font | More},
        {"group longer than the text before the end byte", "0F 01 FF 1F", 0, Mode | Font},
        {"spaces up to the end of the data", "41 1F 20 20", 2, 0},
        {"mode code as the last byte", "41 1F 0F", 2, Mode},
        {"mode code and its byte as the last bytes", "41 1F 0F 01", 2, Mode},
        {"start at the end of the data", "41 1F", 2, 0},
        {"start past the data", "41 1F", 10, 0},
    };
    for (const auto& c : cases) {
        const TLoadedConverter loaded(HexBytes(c.Data));
        EXPECT_EQ(loaded.Converter.ClassifyLine(c.Start), c.Expected) << c.Name;
    }
}

TEST(ClassifyLine, NegativeStartMeansTheReadPosition) {
    TLoadedConverter loaded(HexBytes("41 FF 03 41 | 01 02 03 00 06"));
    // Position 1 opens with a font code and offset 0 with a letter, so the two starts give
    // different answers.
    loaded.Converter.Pos = 1;
    EXPECT_EQ(loaded.Converter.ClassifyLine(),
              TConverter::FontCodeFirst | TConverter::MoreThanCodes);
    EXPECT_EQ(loaded.Converter.ClassifyLine(-7),
              TConverter::FontCodeFirst | TConverter::MoreThanCodes);
    // Zero is a real offset, not a request for the read position.
    EXPECT_EQ(loaded.Converter.ClassifyLine(0), TConverter::MoreThanCodes);
}

} // namespace
