// ReadFontTable: the tags built from each font definition record, their numbering, and the
// records beyond the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/Converter.h>

namespace {

using namespace std::string_literals;

struct TTags {
    std::string Open;
    std::string Close;
    bool operator==(const TTags&) const = default;
};

void PrintTo(const TTags& tags, std::ostream* out) {
    *out << '"' << tags.Open << "\" \"" << tags.Close << '"';
}

TTags TagsOf(const TConverter& converter, int number) {
    return {converter.FontTags.at(number).Open, converter.FontTags.at(number).Close};
}

// Loads `document`, sets the size option and reads its font table.
TLoadedConverter ReadFonts(const std::string& document, bool ignoreFontSize = false) {
    TLoadedConverter loaded(document);
    loaded.Converter.IgnoreFontSize = ignoreFontSize;
    loaded.Converter.ReadFontTable();
    return loaded;
}

struct TRecordCase {
    int Size;
    std::uint8_t FirstStyle;
    std::uint8_t SecondStyle;
    bool IgnoreFontSize;
    TTags Expected;
};

TEST(ReadFontTable, TagsOfOneRecord) {
    const TRecordCase cases[] = {
        // Size steps at their thresholds, plain style.
        {2500, 4, 8, false, {"<font size=+6>", "</font>"}},
        {2501, 4, 8, false, {"<font size=+7>", "</font>"}},
        {4095, 4, 8, false, {"<font size=+7>", "</font>"}},
        {1000, 4, 8, false, {"<font size=+5>", "</font>"}},
        {1001, 4, 8, false, {"<font size=+6>", "</font>"}},
        {800, 4, 8, false, {"<font size=+4>", "</font>"}},
        {801, 4, 8, false, {"<font size=+5>", "</font>"}},
        {600, 4, 8, false, {"<font size=+3>", "</font>"}},
        {601, 4, 8, false, {"<font size=+4>", "</font>"}},
        {450, 4, 8, false, {"<font size=+2>", "</font>"}},
        {451, 4, 8, false, {"<font size=+3>", "</font>"}},
        {301, 4, 8, false, {"<font size=+2>", "</font>"}},
        {300, 4, 8, false, {"", ""}},
        {0, 4, 8, false, {"", ""}},
        {3000, 4, 8, true, {"", ""}},
        // The high 4 bits of the size's second byte do not count: 0xF12C is 300.
        {0xF12C, 7, 8, false, {"<b>", "</b>"}},
        {0xF12D, 7, 8, false, {"<font size=+2><b>", "</b></font>"}},
        // Each style with and without size tags.
        {700, 4, 10, false, {"<font size=+4><u>", "</u></font>"}},
        {700, 7, 8, false, {"<font size=+4><b>", "</b></font>"}},
        {700, 4, 9, false, {"<font size=+4><i>", "</i></font>"}},
        {700, 4, 12, false, {"<font size=+4><s>", "</s></font> "}},
        {3000, 7, 8, true, {"<b>", "</b>"}},
        {0, 4, 10, false, {"<u>", "</u>"}},
        {0, 4, 9, false, {"<i>", "</i>"}},
        {0, 4, 12, false, {"<s>", "</s>"}},
        // Other pairs give no tags at all.
        {3000, 7, 9, false, {"", ""}},
        {0, 7, 9, false, {"", ""}},
        {3000, 4, 11, false, {"", ""}},
        {3000, 8, 4, false, {"", ""}},
    };
    for (const auto& c : cases) {
        const auto loaded = ReadFonts(TrdBuilder()
                                          .Markers()
                                          .Font(c.Size, c.FirstStyle, c.SecondStyle)
                                          .HeaderEnd()
                                          .End()
                                          .Bytes(),
                                      c.IgnoreFontSize);
        EXPECT_EQ(TagsOf(loaded.Converter, 3), c.Expected)
            << "size " << c.Size << ", style " << int{c.FirstStyle} << " " << int{c.SecondStyle}
            << (c.IgnoreFontSize ? ", sizes ignored" : "");
    }
}

TEST(ReadFontTable, RecordsAreNumberedFromThreeInFileOrder) {
    // The second record lies in the body: the whole document is searched.
    const auto loaded = ReadFonts(TrdBuilder()
                                      .Markers()
                                      .Font(0, TrdStyle::Bold)
                                      .HeaderEnd()
                                      .FarsiOff()
                                      .Raw("\x1BY\x00\x00\x04\x09"
                                           "abc"s)
                                      .End()
                                      .Bytes());
    for (const int empty : {0, 1, 2, 5, 63}) {
        EXPECT_EQ(TagsOf(loaded.Converter, empty), TTags{}) << "entry " << empty;
    }
    EXPECT_EQ(TagsOf(loaded.Converter, 3), (TTags{"<b>", "</b>"}));
    EXPECT_EQ(TagsOf(loaded.Converter, 4), (TTags{"<i>", "</i>"}));
}

TEST(ReadFontTable, NextSearchStartsTwoBytesIntoARecord) {
    // A record whose size bytes are 1B 59 holds a second record from its own byte 2 on.
    const auto loaded = ReadFonts(TrdBuilder()
                                      .Markers()
                                      .Raw({0x1B, 'Y', 0x1B, 'Y', 0x04, 0x08, 0x07, 0x08})
                                      .HeaderEnd()
                                      .Bytes());
    // 0x1B + 256 * 9 = 2331; then 4 + 256 * 8 = 2052.
    EXPECT_EQ(TagsOf(loaded.Converter, 3), (TTags{"<font size=+6>", "</font>"}));
    EXPECT_EQ(TagsOf(loaded.Converter, 4), (TTags{"<font size=+6><b>", "</b></font>"}));
}

TEST(ReadFontTable, RecordsAfterTheSixtyFirstAreNotStored) {
    TrdBuilder builder;
    builder.Markers();
    for (int record = 1; record <= 61; ++record) {
        builder.Font(record % 2 == 0 ? 0 : 700, TrdStyle::Italic);
    }
    for (int record = 62; record <= 70; ++record) {
        builder.Font(3000, TrdStyle::Bold);
    }
    const auto loaded = ReadFonts(builder.HeaderEnd().Bytes());
    for (int number = 3; number < TConverter::FontTagCount; ++number) {
        const int record = number - 2;
        const TTags expected =
            record % 2 == 0 ? TTags{"<i>", "</i>"} : TTags{"<font size=+4><i>", "</i></font>"};
        EXPECT_EQ(TagsOf(loaded.Converter, number), expected) << "entry " << number;
    }
    for (const int untouched : {0, 1, 2}) {
        EXPECT_EQ(TagsOf(loaded.Converter, untouched), TTags{}) << "entry " << untouched;
    }
}

TEST(ReadFontTable, RecordCutByTheEndOfTheDocument) {
    // Every cut of a last record: the records before it keep their tags, and nothing is read
    // past the document (the sanitizer build checks that).
    const std::string whole =
        TrdBuilder().Markers().Font(700, TrdStyle::Bold).HeaderEnd().Font(2600, 4, 10).Bytes();
    for (std::size_t cut = 1; cut <= 6; ++cut) {
        const auto loaded = ReadFonts(whole.substr(0, whole.size() - cut));
        EXPECT_EQ(TagsOf(loaded.Converter, 3), (TTags{"<font size=+4><b>", "</b></font>"}))
            << "cut " << cut;
    }
}

} // namespace
