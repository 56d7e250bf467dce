// Whole conversions of small built documents compared byte for byte with the expected HTML,
// jobs one after another on one converter, and documents cut anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/Converter.h>

namespace {

constexpr std::string_view Template =
    "\r\n<html><body dir=\"rtl\">\r\n<!- farsi ->\r\n</body></html>\r\n\r\n";

// Farsi text with digits, bold, sized, underlined and plain fonts, an empty paragraph and a
// plain run; the last paragraph ends at the end byte.
std::string Letter() {
    return TrdBuilder()
        .Markers()
        .Font(700, TrdStyle::Bold)      // 3
        .Font(2600, TrdStyle::Plain)    // 4
        .Font(0, TrdStyle::Plain)       // 5
        .Font(500, TrdStyle::Underline) // 6
        .HeaderEnd()
        .Farsi("سلام ")
        .FontCode(3)
        .Farsi("دنیا")
        .FontCode(5)
        .Farsi(" ")
        .Digits("1402")
        .EndParagraph()
        .FontCode(4)
        .Farsi("متن")
        .EndParagraph()
        .EndParagraph()
        .FarsiOff()
        .Plain("Tovarel <3 & 12")
        .FarsiOn()
        .Farsi(".")
        .EndParagraph()
        .FontCode(6)
        .Farsi("پایان")
        .Digits("7")
        .End()
        .TakeBytes();
}

// YEH comes out as U+064A unless the Farsi form is chosen; 1402 is stored, 2041 is shown.
TEST(Conversion, NumberedParagraphsWithSizesAndArabicYeh) {
    TConverter converter;
    const TJobResult result = ConvertInMemory(converter, Letter(), Template, true);
    EXPECT_EQ(result.Status, "   DONE!");
    EXPECT_EQ(result.Output, "<html><body dir=\"rtl\">\r\n<!- farsi ->\r\n"
                             "<br>\r\n<tt>0</tt>\r\n<br>\r\n"
                             "سلام <font size=+4><b>دن\u064Aا</b></font> \u0662\u0660\u0664\u0661"
                             "\r\n<br>\r\n<tt>1</tt>\r\n<br>\r\n"
                             "<font size=+7>متن"
                             "\r\n"
                             "\r\n<br>\r\n<tt>2</tt>\r\n<br>\r\n"
                             "Tovarel <3 & 12.</font>"
                             "\r\n<br>\r\n<tt>3</tt>\r\n<br>\r\n"
                             // The style still open at the end is closed after the last text.
                             "<font size=+3><u>پا\u064Aان\u0667</u></font>"
                             "\r\n"
                             "\r\n\r\n</body></html>\r\n");
}

TEST(Conversion, ParagraphTagsWithoutSizesAndFarsiYeh) {
    TConverter converter;
    converter.SetYeh(true);
    converter.IgnoreFontSize = true;
    const TJobResult result = ConvertInMemory(converter, Letter(), Template, false);
    EXPECT_EQ(result.Status, "   DONE!");
    // Fonts 4 and 5 both have empty texts now, so the switch between them writes nothing.
    EXPECT_EQ(result.Output, "<html><body dir=\"rtl\">\r\n<!- farsi ->\r\n"
                             "<p>\r\n"
                             "سلام <b>دن\u06CCا</b> \u0662\u0660\u0664\u0661"
                             "\r\n<p>\r\n"
                             "متن"
                             "\r\n"
                             "\r\n<p>\r\n"
                             "Tovarel <3 & 12."
                             "\r\n<p>\r\n"
                             "<u>پا\u06CCان\u0667</u>"
                             "\r\n"
                             "\r\n\r\n</body></html>\r\n");
}

TEST(Conversion, AParagraphReadingEofIsWrittenWithTheRest) {
    TConverter converter;
    const std::string document = TrdBuilder()
                                     .Header()
                                     .FarsiOff()
                                     .Plain("_EOF_")
                                     .EndParagraph()
                                     .FarsiOn()
                                     .Farsi("ب")
                                     .End()
                                     .TakeBytes();
    EXPECT_EQ(ConvertInMemory(converter, document, "<!- farsi ->", false).Output,
              "<!- farsi ->\r\n<p>\r\n_EOF_\r\n<p>\r\nب\r\n\r\n\r\n");
}

// Every job starts with Farsi mode on, no open style and an empty style-tag table, whatever
// the converter did before.
TEST(Conversion, EveryJobStartsFresh) {
    TrdBuilder earlier;
    earlier.Markers();
    for (int record = 0; record < 8; ++record) {
        earlier.Font(0, TrdStyle::Bold);
    }
    // Leaves a style open, Farsi mode off and entries 3 to 10 filled.
    const std::string leavesStateBehind =
        earlier.HeaderEnd().FontCode(4).Farsi("ب").FarsiOff().Plain("x").End().TakeBytes();
    // Starts with a Farsi letter and uses font 4, which it does not define.
    const std::string document = TrdBuilder()
                                     .Markers()
                                     .Font(0, TrdStyle::Italic)
                                     .HeaderEnd()
                                     .Farsi("ب")
                                     .FontCode(4)
                                     .Farsi("پ")
                                     .FontCode(3)
                                     .Farsi("ت")
                                     .End()
                                     .TakeBytes();
    const std::string expected = "<!- farsi ->\r\n<p>\r\nبپ<i>ت</i>\r\n\r\n\r\n";

    TConverter converter;
    EXPECT_EQ(ConvertInMemory(converter, document, "<!- farsi ->", false).Output, expected);
    ConvertInMemory(converter, leavesStateBehind, "<!- farsi ->", false);
    EXPECT_EQ(ConvertInMemory(converter, document, "<!- farsi ->", false).Output, expected);

    // The file job too.
    TTempDir dir;
    dir.Write("earlier.trd", leavesStateBehind);
    dir.Write("letter.trd", document);
    dir.Write("page.htm", "<!- farsi ->");
    for (const char* name : {"earlier.trd", "letter.trd"}) {
        converter.SetFiles(dir.Path(name), dir.Path("page.htm"));
        ASSERT_EQ(converter.Convert(false), "   DONE!");
    }
    EXPECT_EQ(ReadFileBytes(dir.Path("letter.html")), expected);
}

TEST(Conversion, TheSameJobTwiceGivesTheSameBytes) {
    TConverter converter;
    const std::string document = Letter();
    const TJobResult first = ConvertInMemory(converter, document, Template, true);
    const TJobResult second = ConvertInMemory(converter, document, Template, true);
    EXPECT_EQ(second.Status, "   DONE!");
    EXPECT_EQ(second.Output, first.Output);
}

// Paragraphs far longer than any buffer a decoder might start with, and a page of several
// megabytes, so that the output goes to the sink in more than one piece.
TEST(Conversion, LongParagraphsAndLargePages) {
    TrdBuilder document;
    document.Markers().Font(0, TrdStyle::Bold).Font(0, TrdStyle::Italic).HeaderEnd();
    std::string expected = "<!- farsi ->\r\n<p>\r\n";
    auto repeat = [](std::string_view piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += piece;
        }
        return text;
    };

    for (int i = 0; i < 3000; ++i) {
        document.Farsi("سلام ").Digits("12").Farsi(" ");
    }
    expected += repeat("سلام \u0662\u0661 ", 3000) + "\r\n<p>\r\n";

    document.EndParagraph().FarsiOff().Plain(std::string(10000, 'x')).FarsiOn().Farsi("ب");
    expected += std::string(10000, 'x') + "ب\r\n<p>\r\n";

    document.EndParagraph().Farsi(repeat("ی", 5000));
    expected += repeat("\u064A", 5000) + "\r\n<p>\r\n";

    document.EndParagraph();
    for (int i = 0; i < 2000; ++i) {
        document.FontCode(3).Farsi("ب").FontCode(4).Farsi("پ");
    }
    expected += "<b>ب</b><i>پ" + repeat("</i><b>ب</b><i>پ", 1999) + "\r\n<p>\r\n";

    // One run of 5000 digits comes out reversed as a whole.
    document.EndParagraph().Digits(repeat("0123456789", 500));
    expected += repeat("\u0669\u0668\u0667\u0666\u0665\u0664\u0663\u0662\u0661\u0660", 500);

    for (int i = 0; i < 150000; ++i) {
        document.EndParagraph().Farsi("ب");
        expected += "\r\n<p>\r\nب";
    }
    document.End();
    expected += "</i>\r\n\r\n\r\n";

    TConverter converter;
    const TJobResult result = ConvertInMemory(converter, document.Bytes(), "<!- farsi ->", false);
    EXPECT_EQ(result.Status, "   DONE!");
    // A diff of megabytes would drown the report: show where the two part.
    const auto [got, wanted] =
        std::mismatch(result.Output.begin(), result.Output.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(got - result.Output.begin());
    EXPECT_TRUE(got == result.Output.end() && wanted == expected.end())
        << "the output parts from the expected page at byte " << at << " of " << expected.size()
        << ": \"" << result.Output.substr(at, 40) << "\" instead of \"" << expected.substr(at, 40)
        << "\"";
}

// A document cut after any byte converts or is refused, never read past its end (the sanitizer
// build checks that); once the header is whole, it converts.
TEST(Conversion, DocumentsCutAnywhere) {
    TrdBuilder builder;
    builder.Markers().Font(700, TrdStyle::Bold).Font(2600, 4, 10).HeaderEnd();
    const std::size_t bodyStart = builder.Size();
    const std::string whole = builder.FontCode(3)
                                  .Farsi("سلام")
                                  .Digits("12")
                                  .FontCode(4)
                                  .EndParagraph()
                                  .FarsiOff()
                                  .Plain("ab")
                                  .Mode(1)
                                  .FontCode(70)
                                  .Farsi("ب")
                                  .End()
                                  .Raw({0x1B, 'Y', 0xFF, 0x0F, 0x07})
                                  .TakeBytes();
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        TConverter converter;
        const TJobResult result =
            ConvertInMemory(converter, whole.substr(0, size), "<!- farsi ->", true);
        EXPECT_EQ(result.Status, size >= bodyStart ? "   DONE!" : "Input file is not Tovarel file!")
            << "cut at " << size;
    }
}

} // namespace
