// The job's output in memory (ConvertBytes): head, paragraph prefixes and numbers, separators,
// tail, the template's trimming and marker, and the statuses of a job without files.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/Converter.h>

namespace {

using namespace std::string_literals;

// The template the layout tests share. Head and Tail below are what the job makes of it, so the
// three must be changed together.
constexpr std::string_view Template = "<p>head<!- farsi ->tail</p>";
// The marker itself stays in the output, and a line break follows it.
constexpr std::string_view Head = "<p>head<!- farsi ->\r\n";
// The tail brings its own line break in front. With no paragraph at all, Head and Tail meet and
// two line breaks stand between the marker and "tail".
constexpr std::string_view Tail = "\r\ntail</p>\r\n";

TrdBuilder Body() {
    TrdBuilder builder;
    builder.Header();
    return builder;
}

// The lines written in front of a numbered paragraph. The paragraph's text and its line break come
// after them.
std::string Numbered(int number) {
    return "<br>\r\n<tt>" + std::to_string(number) + "</tt>\r\n<br>\r\n";
}

// One document with its numbering switch and the complete output, head and tail included.
struct TLayoutCase {
    const char* Name;
    std::string Document;
    bool NumberParagraphs;
    std::string Expected;
};

// A blank paragraph is written with its line break but gets no prefix and uses up no number: of
// the four paragraphs in the mixed document the first has 0 and the fourth has 1. Blank means
// nothing but spaces and control bytes, so a tab and a carriage return count as blank while the
// byte A0 does not.
TEST(ConvertBytes, LaysOutHeadParagraphsAndTail) {
    // Paragraphs: a letter, an empty one, spaces only, another letter.
    const std::string mixed = Body()
                                  .Farsi("ب")
                                  .EndParagraph()
                                  .EndParagraph()
                                  .Farsi("  ")
                                  .EndParagraph()
                                  .Farsi("پ")
                                  .End()
                                  .Bytes();
    const std::string head(Head);
    const std::string tail(Tail);
    const TLayoutCase cases[] = {
        {"no paragraph at all", Body().Bytes(), true, head + tail},
        {"one empty paragraph", Body().End().Bytes(), true, head + "\r\n" + tail},
        {"numbered from 0, blank paragraphs unnumbered", mixed, true,
         head + Numbered(0) + "ب\r\n\r\n  \r\n" + Numbered(1) + "پ\r\n" + tail},
        {"paragraph tags instead of numbers", mixed, false,
         head + "<p>\r\nب\r\n\r\n  \r\n<p>\r\nپ\r\n" + tail},
        {"a numbered paragraph is written untrimmed", Body().Farsi(" ب ").End().Bytes(), true,
         head + Numbered(0) + " ب \r\n" + tail},
        {"control bytes alone make a blank paragraph",
         Body().FarsiOff().Plain("\t\r").EndParagraph().Plain("x").End().Bytes(), false,
         head + "\t\r\r\n<p>\r\nx\r\n" + tail},
        {"bytes of 128 and more are not blank", Body().FarsiOff().Plain("\xA0").End().Bytes(),
         false, head + "<p>\r\n\xA0\r\n" + tail},
    };
    for (const auto& c : cases) {
        // A new converter for each case, so no style or mode is carried over from the case before.
        TConverter converter;
        const TJobResult result =
            ConvertInMemory(converter, c.Document, Template, c.NumberParagraphs);
        EXPECT_EQ(result.Status, "   DONE!") << c.Name;
        EXPECT_EQ(result.Output, c.Expected) << c.Name;
    }
}

// Twelve paragraphs, numbered 0 to 11, take the counter into two digits. The document has no end
// byte, but each paragraph has its own end, so no thirteenth paragraph appears behind the last.
TEST(ConvertBytes, NumbersGoOnPastNine) {
    TrdBuilder document = Body();
    std::string expected(Head);
    for (int number = 0; number <= 11; ++number) {
        document.Farsi("ب").EndParagraph();
        expected += Numbered(number) + "ب\r\n";
    }
    expected += Tail;
    TConverter converter;
    EXPECT_EQ(ConvertInMemory(converter, document.Bytes(), Template, true).Output, expected);
}

// Trimming affects only the outer ends of the template, and the split comes right behind the
// marker, whose spelling is kept as found. The case with the 0 byte needs the s suffix, because a
// plain literal would lose what follows that byte before the converter saw it.
TEST(ConvertBytes, SplitsTheTrimmedTemplateAfterTheFirstMarker) {
    const struct {
        const char* Name;
        std::string Template;
        std::string Head;
        std::string Tail;
    } cases[] = {
        {"marker in capitals keeps its case", "<b>X</b><!- FARSI ->end", "<b>X</b><!- FARSI ->",
         "end"},
        {"marker in mixed case", "a<!- FaRsI ->b", "a<!- FaRsI ->", "b"},
        {"blank lines and spaces around are trimmed",
         "\r\n\r\n \t<html><!- farsi -></html>\r\n\r\n", "<html><!- farsi ->", "</html>"},
        {"inner line breaks stay", "<html>\r\n<body><!- farsi -></body>\r\n</html>\n",
         "<html>\r\n<body><!- farsi ->", "</body>\r\n</html>"},
        {"only the first marker counts", "A<!- farsi ->B<!- farsi ->C", "A<!- farsi ->",
         "B<!- farsi ->C"},
        {"marker alone", "<!- farsi ->", "<!- farsi ->", ""},
        {"a 0 byte ends the template", "A<!- farsi ->B\0C<!- farsi ->"s, "A<!- farsi ->", "B"},
        {"bytes of 128 and more are not trimmed", "\xC2\xA0<!- farsi ->\xC2\xA0",
         "\xC2\xA0<!- farsi ->", "\xC2\xA0"},
    };
    const std::string document = Body().Farsi("ب").End().Bytes();
    for (const auto& c : cases) {
        TConverter converter;
        const TJobResult result = ConvertInMemory(converter, document, c.Template, false);
        EXPECT_EQ(result.Status, "   DONE!") << c.Name;
        // The line breaks in order: one after the head, one after the paragraph tag, one after the
        // text, one before the tail and one after it. An empty tail therefore still leaves the
        // last two.
        EXPECT_EQ(result.Output, c.Head + "\r\n<p>\r\nب\r\n\r\n" + c.Tail + "\r\n") << c.Name;
    }
}

// The empty output matters as much as the status: the template is checked before the first piece
// is written, so a refused job leaves nothing half done.
TEST(ConvertBytes, RefusesATemplateWithoutTheMarker) {
    const std::string templates[] = {
        "<!-- farsi -->", // an HTML comment has two hyphens
        "<!- farsi-->",     "", " \r\n\t",
        "A\0<!- farsi ->"s, // the marker lies after the template's end
    };
    const std::string document = Body().Farsi("ب").End().Bytes();
    for (const auto& templateText : templates) {
        TConverter converter;
        const TJobResult result = ConvertInMemory(converter, document, templateText, true);
        EXPECT_EQ(result.Status, "HTM-file has no <!- farsi -> marker!\r\n") << templateText;
        EXPECT_EQ(result.Output, "") << templateText;
    }
}

// The template is valid here, so the refusal is due to the document. None of the three has a
// HeaderEnd behind its markers. The last one has the bytes 00 06 in front of them and text behind
// them, and is refused as well.
TEST(ConvertBytes, RefusesADocumentWithoutABody) {
    const std::string documents[] = {
        "",
        TrdBuilder().Markers().Bytes(),
        TrdBuilder().Raw({0x00, 0x06}).Markers().Farsi("ب").End().Bytes(),
    };
    for (const auto& document : documents) {
        TConverter converter;
        const TJobResult result = ConvertInMemory(converter, document, Template, true);
        EXPECT_EQ(result.Status, "Input file is not Tovarel file!");
        EXPECT_EQ(result.Output, "");
    }
}

// The sink refuses the very first piece it is given.
TEST(ConvertBytes, ASinkThatCannotStoreIsAWriteFailure) {
    TConverter converter;
    const std::string document = Body().Farsi("ب").EndParagraph().Farsi("پ").End().Bytes();
    EXPECT_EQ(
        converter.ConvertBytes(document, Template, true, [](std::string_view) { return false; }),
        "Failed to write OUT-file!\r\n");
}

// The exception must not leave ConvertBytes; the caller gets a status text instead. The lambda
// names its return type because its body only throws and would otherwise be taken as returning
// nothing. The same converter then runs a normal job, so an aborted job must not leave state
// behind that spoils the next one.
TEST(ConvertBytes, AFailureRaisedInsideTheJobIsUnexpected) {
    TConverter converter;
    const std::string document = Body().Farsi("ب").End().Bytes();
    EXPECT_EQ(converter.ConvertBytes(
                  document, Template, true,
                  [](std::string_view) -> bool { throw std::runtime_error("sink failed"); }),
              "Unexpected error!");
    // The converter stays usable.
    EXPECT_EQ(ConvertInMemory(converter, document, Template, true).Status, "   DONE!");
}

} // namespace
