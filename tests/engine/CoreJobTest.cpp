// The byte core's own API (ConvertBytes with the options value and a typed result): the text
// output, the escaping of plain runs, how a document's end is handled, and long paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <parsetta/Core.h>
#include <parsetta/OutputName.h>

#include "EngineTestSupport.h"
#include "TrdBuilder.h"

namespace {

using parsetta::TConvertOptions;
using parsetta::TOutcome;
using parsetta::TOutputFormat;

// The smallest template with a marker. The marker stays in the page and the paragraphs follow it,
// so a whole page reads <body><!- farsi ->, a CRLF, the paragraphs, a CRLF, </body> and a last
// CRLF. The expected pages below are put together that way.
constexpr std::string_view Page = "<body><!- farsi -></body>";

// What a job returned, together with what its sink received, so that a test can check both after
// one call.
struct TCoreResult {
    parsetta::TJobResult Job;
    // The pieces joined in the order they came; how the output was divided shows in LargestPiece
    // alone.
    std::string Output;
    // The largest piece the sink was given at once.
    std::size_t LargestPiece = 0;
};

// Runs one job into memory. The bytes the converter reads belong to a local that outlives the
// call, and the result holds its own copy of the output, so nothing in it refers to the document
// afterwards.
TCoreResult RunCore(std::string_view document, const TConvertOptions& options,
                    std::string_view templateText = Page) {
    TCoreResult result;
    const TExactBytes bytes(document);
    result.Job = parsetta::ConvertBytes(
        bytes.View(), templateText, options, [&result](std::string_view piece) {
            result.Output.append(piece);
            result.LargestPiece = std::max(result.LargestPiece, piece.size());
            // This sink accepts each piece, so a job run here cannot fail by a refused write. The
            // tests of refusal call ConvertBytes with a sink of their own.
            return true;
        });
    return result;
}

TConvertOptions Text() {
    TConvertOptions options;
    options.Format = TOutputFormat::Text;
    return options;
}

// A builder with its header finished, ready for body codes. In the tests FontCode(3) selects the
// first font declared here and FontCode(4) the second, so 3 writes <b> and 4 writes <i>, while
// FontCode(0) closes the open style. With FontSizes on, the 700 of the first also gives <font
// size=+4>, and the 0 of the second gives no size tag.
TrdBuilder Body() {
    TrdBuilder builder;
    builder.Markers().Font(700, TrdStyle::Bold).Font(0, TrdStyle::Italic).HeaderEnd();
    return builder;
}

// The status text of each outcome, and the one-line message every caller shows of it.
TEST(StatusText, EveryOutcomeHasItsExactTextAndLine) {
    // Line is Text without its leading spaces and its final CRLF, and with a separator where a
    // CRLF stands between two messages: "   DONE!" becomes "DONE!". Callers may show either form,
    // so both are pinned to the character.
    const struct {
        TOutcome Outcome;
        std::string_view Text;
        std::string_view Line;
    } cases[] = {
        {TOutcome::Done, "   DONE!", "DONE!"},
        {TOutcome::TrdOpenFailed, "Failed to open TRD-file!\r\n", "Failed to open TRD-file!"},
        {TOutcome::NotTovarel, "Input file is not Tovarel file!",
         "Input file is not Tovarel file!"},
        {TOutcome::TooLarge, "TRD-file is too large!\r\n", "TRD-file is too large!"},
        {TOutcome::HtmOpenFailed, "Failed to open HTM-file!\r\n", "Failed to open HTM-file!"},
        {TOutcome::OutOpenFailed, "Failed to open OUT-file!\r\n", "Failed to open OUT-file!"},
        {TOutcome::HtmAndOutOpenFailed, "Failed to open HTM-file!\r\nFailed to open OUT-file!\r\n",
         "Failed to open HTM-file! Failed to open OUT-file!"},
        {TOutcome::NoMarker, "HTM-file has no <!- farsi -> marker!\r\n",
         "HTM-file has no <!- farsi -> marker!"},
        {TOutcome::ReplacesInput, "OUT-file would replace an input file!\r\n",
         "OUT-file would replace an input file!"},
        {TOutcome::OutWriteFailed, "Failed to write OUT-file!\r\n", "Failed to write OUT-file!"},
        {TOutcome::Unexpected, "Unexpected error!", "Unexpected error!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsetta::StatusText(c.Outcome), c.Text);
        EXPECT_EQ(parsetta::StatusLine(c.Outcome), c.Line);
    }
    // The second argument replaces the default separator, a space. It shows only in the outcome
    // that joins two messages.
    EXPECT_EQ(parsetta::StatusLine(TOutcome::HtmAndOutOpenFailed, "\n"),
              "Failed to open HTM-file!\nFailed to open OUT-file!");
}

// The output's name, for every caller: only a dot in the file name starts its extension.
TEST(OutputPathFor, ReplacesTheFileNamesExtensionByTheFormats) {
    // The last dot of the file name counts, so 1370.nowruz keeps its first one. In a.b/letter the
    // dot belongs to the folder, so .txt is added and nothing is cut off. An extension in capitals
    // is replaced as well.
    const struct {
        const char* Document;
        TOutputFormat Format;
        const char* Output;
    } cases[] = {
        {"letters/1370.nowruz.trd", TOutputFormat::Html, "letters/1370.nowruz.html"},
        {"letters/1370.nowruz.trd", TOutputFormat::Text, "letters/1370.nowruz.txt"},
        {"a.b/letter", TOutputFormat::Text, "a.b/letter.txt"},
        {"نامه‌ها/نوروز.TRD", TOutputFormat::Html, "نامه‌ها/نوروز.html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsetta::OutputPathFor(c.Document, c.Format), c.Output) << c.Document;
    }
}

TEST(TextOutput, OneLinePerParagraphWithoutMarkup) {
    // The first paragraph mixes letters, a number and a font change, the second is empty, and the
    // third goes from a plain run to Farsi. The last one has no paragraph end of its own, yet its
    // line must still be finished with a line break.
    const std::string document = Body()
                                     .Farsi("سلام \"ی\" <")
                                     .Digits("12")
                                     .FontCode(3)
                                     .Farsi("دنیا")
                                     .EndParagraph()
                                     .EndParagraph()
                                     .FarsiOff()
                                     .Plain("a<b & \"c\"")
                                     .FontCode(4)
                                     .FarsiOn()
                                     .Farsi("ب")
                                     .End()
                                     .TakeBytes();
    // No template is needed: the one given has no marker and is not looked at.
    const TCoreResult arabic = RunCore(document, Text(), "no marker here");
    EXPECT_EQ(arabic.Job.Outcome, TOutcome::Done);
    EXPECT_FALSE(arabic.Job.CutShort);
    // The number stored as 12 shows as 21 in Arabic digits, the font codes leave no trace, and
    // quotation marks and angle brackets are not turned into entities. YEH is written as an escape
    // because its two forms look alike in many fonts.
    EXPECT_EQ(arabic.Output, "سلام \"\u064A\" <\u0662\u0661دن\u064Aا\n"
                             "\n"
                             "a<b & \"c\"ب\n");

    // Of these three options FarsiYeh alone changes the text: both YEHs turn from 064A into 06CC.
    // Paragraph numbers and font sizes belong to the page, so setting them must make no difference
    // here.
    TConvertOptions farsi = Text();
    farsi.FarsiYeh = true;
    farsi.NumberParagraphs = false;
    farsi.FontSizes = true;
    EXPECT_EQ(RunCore(document, farsi).Output, "سلام \"\u06CC\" <\u0662\u0661دن\u06CCا\n"
                                               "\n"
                                               "a<b & \"c\"ب\n");
}

// A plain run may hold any byte, line breaks included; one paragraph stays one line. HTML keeps
// the bytes as they are.
TEST(TextOutput, ControlsOfPlainRunsKeepOneLinePerParagraph) {
    const std::string document = Body()
                                     .FarsiOff()
                                     .Plain("a\nb\rc\r\nd\ve\ff\tg\x01h\x1Bi\x7Fj\x80k")
                                     .EndParagraph()
                                     .Plain("\n")
                                     .End()
                                     .TakeBytes();
    // LF, CR, VT and FF each become one space, so the CRLF between c and d gives two. The tab
    // stays, 01, 1B and 7F vanish, and the lone 80 is an invalid sequence and becomes U+FFFD. The
    // second paragraph is a line break alone and still gives a line, holding one space. Its bytes
    // are read as plain without another FarsiOff, so that mode outlasts a paragraph's end.
    EXPECT_EQ(RunCore(document, Text()).Output, "a b c  d e f\tghij\uFFFDk\n \n");

    TConvertOptions html;
    html.NumberParagraphs = false;
    EXPECT_NE(RunCore(document, html).Output.find("a\nb\rc\r\nd\ve\ff\tg\x01h\x1Bi\x7Fj\x80k"),
              std::string::npos);
}

// A plain run is read as UTF-8 as the browser reads the page: each invalid sequence is one
// U+FFFD, and a character is put together across the codes that the page has nothing for.
TEST(TextOutput, PlainRunsAreReadAsUtf8BeforeTheirControlsAreLeftOut) {
    const struct {
        const char* Name;
        std::string Document;
        std::string Text;
    } cases[] = {
        {"valid UTF-8 and noncharacters stay",
         Body().FarsiOff().Plain("caf\xC3\xA9 \xEF\xBF\xBE").End().TakeBytes(),
         "caf\u00E9 \uFFFE\n"},
        {"each invalid sequence is one U+FFFD",
         Body()
             .FarsiOff()
             .Plain("\xE2\x82x\x80\xBF\xF0\x9F\x98\xC0\xAF\xED\xA0\x80")
             .End()
             .TakeBytes(),
         "\uFFFDx\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\n"},
        {"a control between invalid bytes joins nothing",
         Body().FarsiOff().Plain("\xCA\x7F\xA0").End().TakeBytes(), "\uFFFD\uFFFD\n"},
        {"a character split by mode codes is one",
         Body().FarsiOff().Plain("\xC3").FarsiOff().Plain("\xA9").End().TakeBytes(), "\u00E9\n"},
        {"a Farsi code with an empty entry shows nothing between",
         Body()
             .FarsiOff()
             .Plain("\xC3")
             .FarsiOn()
             .Raw({0x05})
             .FarsiOff()
             .Plain("\xA9")
             .End()
             .TakeBytes(),
         "\u00E9\n"},
        {"a Farsi letter between ends the character",
         Body()
             .FarsiOff()
             .Plain("\xC3")
             .FarsiOn()
             .Farsi("ب")
             .FarsiOff()
             .Plain("\xA9")
             .End()
             .TakeBytes(),
         "\uFFFDب\uFFFD\n"},
        {"a style's tag between ends it too",
         Body().FarsiOff().Plain("\xC3").FontCode(3).Plain("\xA9").End().TakeBytes(),
         "\uFFFD\uFFFD\n"},
        {"and one between codes that write nothing",
         Body()
             .FarsiOff()
             .Plain("\xC3")
             .FarsiOn()
             .Raw({0x05})
             .FontCode(3)
             .Raw({0x05})
             .FontCode(0)
             .FarsiOff()
             .Plain("\xA9")
             .End()
             .TakeBytes(),
         "\uFFFD\uFFFD\n"},
        {"a digit between ends it",
         Body().FarsiOff().Plain("\xC3").FarsiOn().Digits("1").Farsi("ب").End().TakeBytes(),
         "\uFFFD\u0661ب\n"},
        {"so does the paragraph's end",
         Body().FarsiOff().Plain("\xC3").EndParagraph().Plain("\xA9").End().TakeBytes(),
         "\uFFFD\n\uFFFD\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunCore(c.Document, Text()).Output, c.Text) << c.Name;
    }
    // Sizes are no part of text: a size's tag in the page with sizes splits nothing here.
    const std::string sized = TrdBuilder()
                                  .Markers()
                                  .Font(3000, TrdStyle::Plain)
                                  .HeaderEnd()
                                  .FarsiOff()
                                  .Plain("\xC3")
                                  .FontCode(3)
                                  .Plain("\xA9")
                                  .End()
                                  .TakeBytes();
    // The font here has a size but neither bold nor italic, so a size tag is all that its code
    // could write. FontSizes is switched on to show that text ignores it and C3 A9 still joins
    // into one character.
    TConvertOptions withSizes = Text();
    withSizes.FontSizes = true;
    EXPECT_EQ(RunCore(sized, withSizes).Output, "\u00E9\n");
}

TEST(TextOutput, FailuresAreTheSameAsForHtml) {
    EXPECT_EQ(RunCore("not a document", Text()).Job.Outcome, TOutcome::NotTovarel);
    // A header with nothing after it, not even the end byte, is a valid document without
    // paragraphs: the job succeeds and the text is empty, with no line break.
    const TCoreResult empty = RunCore(Body().TakeBytes(), Text());
    EXPECT_EQ(empty.Job.Outcome, TOutcome::Done);
    EXPECT_EQ(empty.Output, "");
    const std::string document = Body().Farsi("ب").End().TakeBytes();
    // The template is empty and so has no marker. The outcome must come from the refusing sink,
    // because text output does not ask for a marker.
    EXPECT_EQ(parsetta::ConvertBytes(document, "", Text(), [](std::string_view) { return false; })
                  .Outcome,
              TOutcome::OutWriteFailed);
}

TEST(PlainRunEscaping, IsOptInAndTouchesOnlyPlainRuns) {
    // The Farsi codes for the quotation mark and the angle brackets come out as entities with
    // either setting, as the character map already holds them in that form. The Raw bytes come
    // while Farsi is off, so they count as part of the plain run.
    const std::string document = Body()
                                     .Farsi("\"<>")
                                     .FarsiOff()
                                     .Plain("if a<b & c>d then \"e\"")
                                     .Raw("<script>")
                                     .End()
                                     .TakeBytes();
    TConvertOptions options;
    options.NumberParagraphs = false;
    EXPECT_EQ(RunCore(document, options).Output,
              "<body><!- farsi ->\r\n<p>\r\n&quot;&lt;&gt;if a<b & c>d then \"e\"<script>\r\n"
              "\r\n</body>\r\n");
    // The same document again with one option changed: all that differs in the page is the markup
    // characters of the plain run, the ampersand among them.
    options.EscapePlainRuns = true;
    EXPECT_EQ(RunCore(document, options).Output,
              "<body><!- farsi ->\r\n<p>\r\n&quot;&lt;&gt;if a&lt;b &amp; c&gt;d then "
              "&quot;e&quot;&lt;script&gt;\r\n\r\n</body>\r\n");
}

// A document that lost its last bytes keeps its last words, and says so; one that ends
// properly is converted as always.
TEST(DocumentEnd, ATailCutShortIsALastParagraph) {
    TConvertOptions options;
    options.NumberParagraphs = false;
    // A document ends properly at its end byte or right after a paragraph end. If text follows the
    // last paragraph end and the end byte is missing, that text becomes a paragraph and CutShort
    // is set. FF is the first byte of a two-byte font code, so alone at the end it also means a
    // cut, though it writes nothing. What comes after an end byte is not read as text.
    const struct {
        const char* Name;
        std::string Document;
        bool CutShort;
        std::string Paragraphs;
    } cases[] = {
        {"ended by the end byte", Body().Farsi("ب").EndParagraph().Farsi("پ").End().TakeBytes(),
         false, "<p>\r\nب\r\n<p>\r\nپ\r\n"},
        {"ended by a paragraph end", Body().Farsi("ب").EndParagraph().TakeBytes(), false,
         "<p>\r\nب\r\n"},
        {"the end byte lost", Body().Farsi("ب").EndParagraph().Farsi("پ").TakeBytes(), true,
         "<p>\r\nب\r\n<p>\r\nپ\r\n"},
        {"cut inside a code", Body().Farsi("ب").Raw({0xFF}).TakeBytes(), true, "<p>\r\nب\r\n"},
        {"bytes well after the end byte", Body().Farsi("ب").End().Raw("zzzzzzzz").TakeBytes(),
         false, "<p>\r\nب\r\n"},
    };
    for (const auto& c : cases) {
        const TCoreResult result = RunCore(c.Document, options);
        EXPECT_EQ(result.Job.Outcome, TOutcome::Done) << c.Name;
        EXPECT_EQ(result.Job.CutShort, c.CutShort) << c.Name;
        EXPECT_EQ(result.Output, "<body><!- farsi ->\r\n" + c.Paragraphs + "\r\n</body>\r\n")
            << c.Name;
    }
}

// A sink that refuses ends the job at once: a large document on a full disk is not decoded to
// its end for nothing. This one is cut short, so a job that reached its end would say so.
TEST(RefusedOutput, EndsTheJobWhereTheSinkRefuses) {
    TrdBuilder builder = Body();
    for (int paragraph = 0; paragraph < 100000; ++paragraph) {
        builder.Farsi("سلام بر شما و بر همه‌ی دوستان خوب")
            .Digits("1370")
            .EndParagraph();
    }
    // The last word has neither a paragraph end nor an end byte, which makes CutShort a witness:
    // it can be true only if decoding got as far as here.
    const std::string document = builder.Farsi("پایان").TakeBytes();
    for (const TOutputFormat format : {TOutputFormat::Html, TOutputFormat::Text}) {
        TConvertOptions options;
        options.Format = format;
        // With 0 the very first piece is refused. With 2 the job is already under way, and the
        // third call is the one refused, so calls ends at 3.
        for (const int accepted : {0, 2}) {
            int calls = 0;
            const parsetta::TJobResult result = parsetta::ConvertBytes(
                document, Page, options, [&](std::string_view) { return ++calls <= accepted; });
            EXPECT_EQ(result.Outcome, TOutcome::OutWriteFailed) << accepted;
            EXPECT_EQ(calls, accepted + 1) << "the sink was asked again after refusing";
            EXPECT_FALSE(result.CutShort) << "decoded to the document's end after the refusal";
        }
        // The same document with a willing sink proves that the checks above mean something:
        // CutShort does become true at the end, and the output passes 4,194,304 bytes, so much was
        // left to do at the refusal.
        const TCoreResult whole = RunCore(document, options);
        EXPECT_EQ(whole.Job.Outcome, TOutcome::Done);
        EXPECT_TRUE(whole.Job.CutShort);
        EXPECT_GT(whole.Output.size(), std::size_t{4} << 20) << "too small to show the refusal";
    }
}

TEST(DocumentEnd, AStyleStillOpenIsClosedBeforeTheTail) {
    TConvertOptions options;
    options.NumberParagraphs = false;
    options.FontSizes = true;
    // An open style runs on across paragraph ends and is closed after the text of the last
    // paragraph, before its line break, with the tags in reverse order of opening. In the third
    // case a font code comes directly after the paragraph end: the style is closed on the first
    // paragraph, and the second shows its digit without an <i>.
    const struct {
        const char* Name;
        std::string Document;
        std::string Paragraphs;
    } cases[] = {
        {"open after the last paragraph",
         Body().FontCode(3).Farsi("ب").EndParagraph().Farsi("پ").End().TakeBytes(),
         "<p>\r\n<font size=+4><b>ب\r\n<p>\r\nپ</b></font>\r\n"},
        {"closed by the document itself",
         Body().FontCode(3).Farsi("ب").FontCode(0).Farsi("پ").End().TakeBytes(),
         "<p>\r\n<font size=+4><b>ب</b></font>پ\r\n"},
        {"closed at a paragraph end that chooses a font",
         Body().FontCode(4).Farsi("ب").EndParagraph().FontCode(4).Digits("1").End().TakeBytes(),
         "<p>\r\n<i>ب</i>\r\n<p>\r\n\u0661\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunCore(c.Document, options).Output,
                  "<body><!- farsi ->\r\n" + c.Paragraphs + "\r\n</body>\r\n")
            << c.Name;
    }
    // Text has no styles to close.
    EXPECT_EQ(RunCore(cases[0].Document, Text()).Output, "ب\nپ\n");
}

// A paragraph of codes alone is left out, but the tags its switches and its end write open the
// next paragraph that is not blank, after its number or "<p>", in the order they were met; with
// none after it, they follow the last paragraph's text, before the closing of what is still open.
TEST(CodesOnlyParagraphs, OweTheirTagsToTheNextParagraphThatShows) {
    // A paragraph that is left out still writes its CRLF, which explains the bare line breaks
    // expected here. Blank paragraphs take no number, so in the second case the first one that
    // shows is 0. The FarsiOn codes in the first and last cases keep the font code from standing
    // directly after a paragraph end, where it would close the style on the paragraph before.
    const struct {
        const char* Name;
        bool Numbers;
        std::string Document;
        std::string Paragraphs;
    } cases[] = {
        {"a style switched off on a line of codes alone ends there", false,
         Body()
             .FontCode(3)
             .Farsi("ب")
             .EndParagraph()
             .FarsiOn()
             .FarsiOn()
             .FontCode(0)
             .EndParagraph()
             .Farsi("پ")
             .End()
             .TakeBytes(),
         "<p>\r\n<b>ب\r\n\r\n<p>\r\n</b>پ\r\n"},
        {"a style switched on passes a blank line and goes after the number", true,
         Body().FontCode(3).EndParagraph().Farsi("  ").EndParagraph().Farsi("ب").End().TakeBytes(),
         "\r\n  \r\n<br>\r\n<tt>0</tt>\r\n<br>\r\n<b>ب</b>\r\n"},
        {"two lines of codes, the closing at the first one's end between their switches", false,
         Body()
             .Farsi("ب")
             .EndParagraph()
             .FontCode(3)
             .EndParagraph()
             .FontCode(4)
             .EndParagraph()
             .Farsi("پ")
             .End()
             .TakeBytes(),
         "<p>\r\nب\r\n\r\n\r\n<p>\r\n<b></b><i>پ</i>\r\n"},
        {"with no paragraph after them, before the closing of the open style", false,
         Body()
             .FontCode(3)
             .Farsi("ب")
             .EndParagraph()
             .FarsiOn()
             .FarsiOn()
             .FontCode(4)
             .End()
             .TakeBytes(),
         "<p>\r\n<b>ب\r\n</b><i></i>\r\n"},
    };
    for (const auto& c : cases) {
        TConvertOptions options;
        options.NumberParagraphs = c.Numbers;
        // Without sizes the first font writes <b> alone, which keeps the expected order of tags
        // easy to read.
        options.FontSizes = false;
        EXPECT_EQ(RunCore(c.Document, options).Output,
                  "<body><!- farsi ->\r\n" + c.Paragraphs + "\r\n</body>\r\n")
            << c.Name;
    }
}

// Paragraphs of several megabytes are streamed: the output is the same as for short ones, and
// the sink is never handed more than a few megabytes at once.
TEST(LongParagraphs, AreStreamedWithTheSameBytes) {
    // 3,145,728 codes. Quotation marks grow to six bytes each, 18,874,368 in all, and digits to
    // two bytes each, 6,291,456, so both paragraphs are larger than the 4 MiB allowed for one
    // piece and have to be handed over in parts.
    constexpr int Count = 3 << 20;
    const std::string quotes(Count, '"');
    const std::string digits(Count, '1');
    std::string farsiOn;
    std::string quoteEntities;
    std::string arabicOnes;
    for (int i = 0; i < Count; ++i) {
        quoteEntities += "&quot;";
        arabicOnes += "\u0661";
        farsiOn += i % 2 == 0 ? "\x0F" : "\x01";
    }
    // Bold and italic in turn, the first font opening alone.
    std::string switches;
    // The expected tags of 786,432 font codes. The first has no style to close, and each later one
    // closes the other style before it opens its own, giving 5,505,020 bytes. The last index is
    // odd, so italic is left open, and the expected page therefore ends in </i>.
    std::string switchTags = "<b>";
    for (int i = 0; i < Count / 4; ++i) {
        switches += i % 2 == 0 ? "\xFF\x03" : "\xFF\x04";
        switchTags += i == 0 ? "" : i % 2 == 0 ? "</i><b>" : "</b><i>";
    }
    TConvertOptions options;
    options.FontSizes = false;
    // These cases put off a decision for megabytes. A number is written in reverse, so the 2
    // stored last must come out first. Whether a paragraph of spaces or codes is blank, and so
    // gets no number, is known only at its end. In the last case neither the quotation marks
    // before 1F nor the text after it may leave a trace.
    const struct {
        const char* Name;
        std::string Document;
        std::string Paragraphs;
    } cases[] = {
        {"quotation marks", Body().Raw(quotes).End().TakeBytes(),
         "<br>\r\n<tt>0</tt>\r\n<br>\r\n" + quoteEntities + "\r\n"},
        {"one number", Body().Farsi("ب").Raw(digits).Digits("2").End().TakeBytes(),
         "<br>\r\n<tt>0</tt>\r\n<br>\r\nب\u0662" + arabicOnes + "\r\n"},
        {"spaces only: blank, no number", Body().Raw(std::string(Count, ' ')).End().TakeBytes(),
         std::string(Count, ' ') + "\r\n"},
        {"codes only: dropped", Body().Raw(farsiOn).EndParagraph().Farsi("ب").End().TakeBytes(),
         "\r\n<br>\r\n<tt>0</tt>\r\n<br>\r\nب\r\n"},
        {"codes only, switching styles: its tags open the next paragraph",
         Body().Raw(switches).EndParagraph().Farsi("ب").End().TakeBytes(),
         "\r\n<br>\r\n<tt>0</tt>\r\n<br>\r\n" + switchTags + "ب</i>\r\n"},
        {"streamed after the tags a line of codes owes it",
         Body().FontCode(3).EndParagraph().Raw(quotes).End().TakeBytes(),
         "\r\n<br>\r\n<tt>0</tt>\r\n<br>\r\n<b>" + quoteEntities + "</b>\r\n"},
        {"an end byte at its end: dropped, the document ends",
         Body()
             .Farsi("ب")
             .EndParagraph()
             .Raw(quotes)
             .Raw("\x1F|")
             .Farsi("ب")
             .EndParagraph()
             .TakeBytes(),
         "<br>\r\n<tt>0</tt>\r\n<br>\r\nب\r\n"},
    };
    for (const auto& c : cases) {
        const TCoreResult result = RunCore(c.Document, options);
        EXPECT_EQ(result.Job.Outcome, TOutcome::Done) << c.Name;
        // EXPECT_TRUE on a comparison, where EXPECT_EQ would print both strings: a failure then
        // reports the name and the size, not megabytes of text.
        EXPECT_TRUE(result.Output == "<body><!- farsi ->\r\n" + c.Paragraphs + "\r\n</body>\r\n")
            << c.Name << ": " << result.Output.size() << " bytes";
        // 4 << 20 is 4,194,304 bytes. A job that collected a whole paragraph before writing it
        // would go past this with the quotation marks, even if its output were right.
        EXPECT_LE(result.LargestPiece, std::size_t{4} << 20) << c.Name;
    }
}

} // namespace
