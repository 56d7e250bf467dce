// ReadParagraph: Farsi and plain runs, digit runs, style tags across paragraphs, and where a
// paragraph and the document end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/Converter.h>

namespace {

using namespace std::string_literals;
using TParagraphs = std::vector<std::string>;

// Style tags the decoder cases use, set by hand so that these tests stand apart from the font
// records: 6 opens like 3 but closes differently, 5 has empty texts.
void SetTestFontTags(TConverter& converter) {
    // Font codes are judged by these texts, so the pairs are chosen to tell outcomes apart: a tag
    // in an expected string shows which number took effect and whose closing text was used.
    SetFontTag(converter, 3, "<b>", "</b>");
    SetFontTag(converter, 4, "<i>", "</i>");
    // Switching to 5 from an open style writes the old closing text and opens nothing: font 3, ب,
    // font 5, پ gives "<b>ب</b>پ".
    SetFontTag(converter, 5, "", "");
    // The closing text "</x>" should never show up. After font 3, code 6 has the same opening
    // text, so nothing is switched and the "</b>" of font 3 stays in force until font 4 closes it.
    SetFontTag(converter, 6, "<b>", "</x>");
}

// Every paragraph of `document`, read from its body on with the test's style tags.
TParagraphs Decode(const std::string& document) {
    TLoadedConverter loaded(document);
    // Set after loading and before the first read, because a font code picks up its texts while
    // the paragraph is being read.
    SetTestFontTags(loaded.Converter);
    // Reading starts wherever Pos stands, so it is put behind the header; otherwise the header's
    // bytes would be read as text.
    loaded.Converter.Pos = loaded.Converter.BodyStart;
    return ReadAllParagraphs(loaded.Converter);
}

// Start of nearly every case: a header and nothing else, returned by value so that cases share no
// bytes. The body begins in Farsi mode, which is why cases call Farsi at once but need FarsiOff
// before Plain; the builder's text calls do not switch the mode themselves.
TrdBuilder Body() {
    TrdBuilder builder;
    builder.Header();
    return builder;
}

struct TDecodeCase {
    const char* Name;
    // A std::string rather than a C string, since documents hold zero bytes. Literals with an
    // embedded zero need the s suffix for the same reason, or they would be cut at it.
    std::string Document;
    // One entry for each paragraph, in order. An empty string is a paragraph without text, while
    // an empty list means that the first read already found the end.
    TParagraphs Expected;
};

// Digits of a Farsi run are held back and come out last digit first once a Farsi character or the
// paragraph's end arrives. Tags and plain bytes do not wait for them, so "12", font 3, ب gives the
// tag, then 2, 1, then ب. Since U+0660 is zero, "120" is expected as U+0660 U+0662 U+0661. Digits
// in a plain run keep their order.
TEST(ReadParagraph, DecodesRunsAndDigits) {
    const TDecodeCase cases[] = {
        {"Farsi letters go through the map", Body().Farsi("سلام").End().Bytes(), {"سلام"}},
        {"digits come out reversed before the next Farsi character",
         Body().Farsi("ص ").Digits("123").Farsi(" ا").End().Bytes(),
         {"ص \u0663\u0662\u0661 ا"}},
        {"a digit run ends with its paragraph",
         Body().Digits("120").EndParagraph().Digits("4").End().Bytes(),
         {"\u0660\u0662\u0661", "\u0664"}},
        {"tags of a font code go before pending digits",
         Body().Digits("12").FontCode(3).Farsi("ب").End().Bytes(),
         {"<b>\u0662\u0661ب"}},
        {"plain bytes go before pending digits",
         Body().Digits("12").FarsiOff().Plain("ab").End().Bytes(),
         {"ab\u0662\u0661"}},
        {"mode codes do not end a digit run",
         Body().Digits("12").FarsiOff().FarsiOn().Digits("3").End().Bytes(),
         {"\u0663\u0662\u0661"}},
        {"a plain run is copied byte for byte",
         Body().FarsiOff().Plain("<a&b>\x80\xFE 12\0z"s).End().Bytes(),
         {"<a&b>\x80\xFE 12\0z"s}},
        {"only the mode byte 1 means Farsi",
         Body()
             .Mode(2)
             .Plain("Z")
             .Mode(1)
             .Plain("Z")
             .Mode(0x80)
             .Plain("Z")
             .Mode(0)
             .Plain("Z")
             .End()
             .Bytes(),
         {"ZاZZ"}},
        {"codes with empty entries add nothing to a Farsi run",
         Body().Farsi("ب").Raw({0x00, 0x01, 0x0E, 0x10, 0x1E}).Farsi("پ").End().Bytes(),
         {"بپ"}},
        {"\"_EOF_\" is an ordinary paragraph",
         Body().FarsiOff().Plain("_EOF_").EndParagraph().FarsiOn().Farsi("ب").End().Bytes(),
         {"_EOF_", "ب"}},
    };
    // The checks do not stop the loop, so one failing case still lets the others run, and the name
    // tells which one failed.
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.Document), c.Expected) << c.Name;
    }
}

// Whether a paragraph writes its closing text depends on the next one: spaces and mode codes there
// are passed over, and a font code found before any other character closes the style here. The
// closing text is then not written again, but the opening text is still what the next font code is
// compared with, so repeating font 3 adds no tag. A paragraph without any character hands its tags
// on instead, up to the next paragraph that is not blank.
TEST(ReadParagraph, TurnsFontCodesIntoStyleTags) {
    const TDecodeCase cases[] = {
        {"a font code closes the previous style and opens its own",
         Body().FontCode(3).Farsi("ب").FontCode(4).Farsi("پ").End().Bytes(),
         {"<b>ب</b><i>پ"}},
        {"a font that opens alike changes nothing, its closing text included",
         Body().FontCode(3).Farsi("ب").FontCode(6).Farsi("پ").FontCode(4).Farsi("ت").End().Bytes(),
         {"<b>بپ</b><i>ت"}},
        {"an entry with empty texts ends the style",
         Body().FontCode(3).Farsi("ب").FontCode(5).Farsi("پ").End().Bytes(),
         {"<b>ب</b>پ"}},
        {"font numbers of 64 and more act as entries with empty texts",
         Body()
             .FontCode(3)
             .Farsi("ب")
             .FontCode(64)
             .Farsi("پ")
             .FontCode(4)
             .Farsi("ت")
             .FontCode(255)
             .Farsi("ث")
             .End()
             .Bytes(),
         {"<b>ب</b>پ<i>ت</i>ث"}},
        {"a style stays open into a paragraph that starts with a character",
         Body().FontCode(3).Farsi("ب").EndParagraph().Farsi("پ").End().Bytes(),
         {"<b>ب", "پ"}},
        {"a paragraph closes its style when the next starts with spaces and a font code",
         Body()
             .FontCode(3)
             .Farsi("ب")
             .EndParagraph()
             .Farsi("  ")
             .FontCode(4)
             .Farsi("پ")
             .End()
             .Bytes(),
         {"<b>ب</b>", "  <i>پ"}},
        {"a mode code in front of the font code also closes it",
         Body()
             .FontCode(3)
             .Farsi("ب")
             .EndParagraph()
             .FarsiOn()
             .FontCode(4)
             .Farsi("پ")
             .End()
             .Bytes(),
         {"<b>ب</b>", "<i>پ"}},
        {"the same font after a closing paragraph end opens no tag",
         Body().FontCode(3).Farsi("ب").EndParagraph().FontCode(3).Farsi("پ").End().Bytes(),
         {"<b>ب</b>", "پ"}},
        {"digits come before the closing tag",
         Body().FontCode(3).Digits("12").EndParagraph().FontCode(4).Farsi("ب").End().Bytes(),
         {"<b>\u0662\u0661</b>", "<i>ب"}},
        {"a paragraph of codes only is empty, its tags open the next that is not blank",
         Body()
             .FontCode(3)
             .FarsiOff()
             .EndParagraph()
             .Plain("x")
             .EndParagraph()
             .FontCode(4)
             .FarsiOn()
             .Farsi("ب")
             .End()
             .Bytes(),
         {"", "<b>x</b>", "<i>ب"}},
        {"the closing text a paragraph of codes only takes at its end goes with its tags",
         Body().FontCode(3).EndParagraph().FontCode(4).Farsi("پ").End().Bytes(),
         {"", "<b></b><i>پ"}},
        {"blank paragraphs pass the tags on",
         Body().FontCode(3).EndParagraph().Farsi("  ").EndParagraph().Farsi("پ").End().Bytes(),
         {"", "  ", "<b>پ"}},
        {"a character with an empty entry makes the paragraph keep its tags",
         Body().FontCode(3).Raw({0x05}).EndParagraph().FontCode(4).Farsi("ب").End().Bytes(),
         {"<b></b>", "<i>ب"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.Document), c.Expected) << c.Name;
    }
}

// The terminators are chosen to expose a code that reads too far. After a final 0xFF, the byte 3
// would select font 3 and put "<b>" before پ; after a final 0x0F, the byte 0 would switch Farsi
// off and change how پ is decoded. The end byte has two outcomes: with a terminator somewhere
// behind it, the text around it is dropped, and without one, the text before it is still the last
// paragraph.
TEST(ReadParagraph, FindsWhereParagraphsAndTheDocumentEnd) {
    const TDecodeCase cases[] = {
        {"an empty paragraph", Body().EndParagraph().Farsi("ب").End().Bytes(), {"", "ب"}},
        {"a font code as the last byte reads no font number from the terminator",
         Body().Farsi("ب").Raw({0xFF}).EndParagraph("\x03\x02\x01").Farsi("پ").End().Bytes(),
         {"ب", "پ"}},
        {"a mode code as the last byte reads no mode byte from the terminator",
         Body().Farsi("ب").Raw({0x0F}).EndParagraph("\0\2\3"s).Farsi("پ").End().Bytes(),
         {"ب", "پ"}},
        {"an end byte inside a paragraph drops it and ends the document",
         Body().Farsi("ب").EndParagraph().Farsi("پ").End().Farsi("ت").EndParagraph().Bytes(),
         {"ب"}},
        {"a terminator in the first bytes gives an empty paragraph",
         Body().Raw("A\0\6"s).Farsi("ب").End().Bytes(),
         {"", "ب"}},
        {"bytes after the end byte are no paragraph",
         Body().Farsi("ب").End().Raw("zz").Bytes(),
         {"ب"}},
        {"text without a terminator or an end byte is a last paragraph, cut short",
         Body().Farsi("ب").EndParagraph().Farsi("پ").Bytes(),
         {"ب", "پ"}},
        {"bytes well after the end byte are no paragraph",
         Body().Farsi("ب").End().Raw("zzzzzzzz").Bytes(),
         {"ب"}},
        {"a body without any paragraph", Body().Bytes(), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.Document), c.Expected) << c.Name;
    }
}

// Read from the document's first byte where an end pair begins, a paragraph's end would lie
// before the document: none is found, and the paragraph runs to the document's end, through the
// end pairs after it, on every decoder path.
TEST(ReadParagraph, ReadsThroughParagraphEndsWhenItsOwnEndLiesBeforeTheDocument) {
    TLoadedConverter loaded("\0\6"s + TrdBuilder().Farsi("ب").EndParagraph().Farsi("پ").Bytes());
    SetTestFontTags(loaded.Converter);
    // Zero instead of BodyStart: this document has no header, and its end pair must lie at the
    // very first byte read.
    loaded.Converter.Pos = 0;
    // Both letters in a single entry show that the terminator between them did not split the text.
    EXPECT_EQ(ReadAllParagraphs(loaded.Converter), TParagraphs{"بپ"});
}

TEST(ReadParagraph, CodesOnlyParagraphStillChangesTheState) {
    TLoadedConverter loaded(Body().FontCode(3).FarsiOff().EndParagraph().Plain("x").End().Bytes());
    TConverter& converter = loaded.Converter;
    SetTestFontTags(converter);
    converter.Pos = converter.BodyStart;
    // Filled beforehand to show that a read replaces the caller's text instead of appending to it.
    std::string text = "stale";
    // An empty paragraph still counts as read; false is kept for the end of the document. The
    // checks below mean nothing without a successful read, hence the assertion.
    ASSERT_TRUE(converter.ReadParagraph(text));
    EXPECT_EQ(text, "");
    // Two bytes of font code, two of mode code and five of terminator make 9, so Pos stands on the
    // "x" of the next paragraph.
    EXPECT_EQ(converter.Pos, converter.BodyStart + 9);
    EXPECT_EQ(converter.OpenTag, "<b>");
    // Still pending, because the next paragraph starts with a character. A font code there would
    // have made this paragraph take its closing text.
    EXPECT_EQ(converter.CloseTag, "</b>");
    EXPECT_FALSE(converter.FarsiMode);
}

TEST(ReadParagraph, TheEndStaysTheEnd) {
    TLoadedConverter loaded(Body().Farsi("ب").End().Bytes());
    TConverter& converter = loaded.Converter;
    converter.Pos = converter.BodyStart;
    std::string text;
    ASSERT_TRUE(converter.ReadParagraph(text));
    // No terminator follows the text, so this read uses up the document and leaves Pos at its
    // size, not just behind the end byte.
    EXPECT_EQ(converter.Pos, converter.DataSize);
    // Two calls, so that the second one starts from the state a failed read leaves behind.
    for (int call = 0; call < 2; ++call) {
        // Set anew in each round, since the call before has emptied it and the check below would
        // otherwise pass without proving anything.
        text = "stale";
        EXPECT_FALSE(converter.ReadParagraph(text));
        EXPECT_EQ(text, "");
        EXPECT_EQ(converter.Pos, converter.DataSize);
    }
}

} // namespace
