// The editable documents' writers through the byte core's parts (ConvertParts) and the zip
// container (ConvertToBytes): the parts and their order, text made valid XML, the looks a
// browser gives the page's tags, and the outcomes of failing jobs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <parsetta/Core.h>
#include <parsetta/Formats.h>
#include <parsetta/OutputName.h>
#include <parsetta/Zip.h>

#include "TrdBuilder.h"

namespace {

using parsetta::TConvertOptions;
using parsetta::TOutcome;
using parsetta::TOutputFormat;

// One part as the sink received it: the name and compress flag come from Begin, and the bytes are
// the pieces of each later Write joined together.
struct TPart {
    std::string Name;
    bool Compress = true;
    std::string Bytes;
};

// Keeps the parts in the order they were begun, so a test can compare that order as well as the
// contents. Write appends to the newest part, which means a Begin has to come before the first
// Write. Lowering WritesLeft turns the collector into a sink that fails partway through a job.
class TCollectedParts final : public parsetta::TPartSink {
public:
    bool Begin(std::string_view name, bool compress) override {
        Parts.push_back({std::string(name), compress, {}});
        return true;
    }
    bool Write(std::string_view bytes) override {
        Parts.back().Bytes += bytes;
        // The old value is compared and then lowered. With WritesLeft at 1 the first write is
        // accepted (1 > 0) and the second refused (0 > 0). The refused piece has already been
        // appended by then.
        return WritesLeft-- > 0;
    }
    bool End() override { return true; }

    std::string Named(std::string_view name) const {
        for (const TPart& part : Parts) {
            if (part.Name == name) {
                return part.Bytes;
            }
        }
        // A text rather than an empty string, so that a part that was never begun can't be taken
        // for one begun and left empty, and shows up as such in a failure message.
        return "(missing)";
    }

    std::vector<TPart> Parts;
    // High enough that the jobs here never reach it; only the test of a failing sink sets a small
    // number.
    int WritesLeft = 1 << 30;
};

// Options for one office format with paragraph numbers switched off, so the expected XML holds
// just the text and looks that a test puts into its document.
TConvertOptions Office(TOutputFormat format) {
    TConvertOptions options;
    options.Format = format;
    options.NumberParagraphs = false;
    return options;
}

// Markers and a font table with two records, ready for a body. The bold record gets
// TrdBuilder::FirstFontNumber and the italic one the number after it, which the tests on looks
// rely on. Callers add the text and then End(); leaving End() out makes a document that counts as
// cut short.
TrdBuilder Body() {
    TrdBuilder builder;
    builder.Markers().Font(700, TrdStyle::Bold).Font(0, TrdStyle::Italic).HeaderEnd();
    return builder;
}

// The body of word/document.xml: its paragraphs, without the element names around them and
// without the last, empty paragraph that the end byte after a paragraph end closes.
std::string DocxBody(const std::string& document, const TConvertOptions& options) {
    // Takes the body by cutting the XML at two fixed strings, so the document has to finish with
    // EndParagraph() and then End(). Text after the last paragraph end would fill the final
    // paragraph, and the closing string would not be found.
    TCollectedParts parts;
    EXPECT_EQ(parsetta::ConvertParts(document, options, parts).Outcome, TOutcome::Done);
    const std::string xml = parts.Named("word/document.xml");
    // The 8 is the length of "<w:body>", so the slice starts at the first paragraph.
    const std::size_t from = xml.find("<w:body>") + 8;
    // The section element is part of the search text because a body may hold empty paragraphs of
    // its own: "<w:p></w:p>" alone would match the first of those and cut the body too early.
    const std::string_view last = "<w:p></w:p><w:sectPr/>";
    EXPECT_NE(xml.find(last), std::string::npos);
    return xml.substr(from, xml.find(last) - from);
}

// Names are compared together with their compress flags, and in sequence, so a reordered part
// fails just as a missing one does. An ODF package needs its mimetype entry first and stored
// uncompressed, so that its type can be read at a fixed place; that is the one false flag in the
// table.
TEST(OfficeParts, EachFormatHasItsPartsInTheContainersOrder) {
    const std::string document = Body().Farsi("سلام").EndParagraph().End().Bytes();
    const struct {
        TOutputFormat Format;
        std::vector<std::pair<std::string, bool>> Parts;
    } cases[] = {
        {TOutputFormat::Odt,
         {{"mimetype", false},
          {"content.xml", true},
          {"styles.xml", true},
          {"META-INF/manifest.xml", true}}},
        {TOutputFormat::Docx,
         {{"[Content_Types].xml", true},
          {"_rels/.rels", true},
          {"word/document.xml", true},
          {"word/styles.xml", true},
          {"word/_rels/document.xml.rels", true}}},
    };
    for (const auto& c : cases) {
        TCollectedParts parts;
        ASSERT_EQ(parsetta::ConvertParts(document, Office(c.Format), parts).Outcome,
                  TOutcome::Done);
        std::vector<std::pair<std::string, bool>> got;
        for (const TPart& part : parts.Parts) {
            got.emplace_back(part.Name, part.Compress);
        }
        EXPECT_EQ(got, c.Parts);
    }
    TCollectedParts odt;
    parsetta::ConvertParts(document, Office(TOutputFormat::Odt), odt);
    // The whole part is compared, so even a line break after the media type would fail.
    EXPECT_EQ(odt.Named("mimetype"), "application/vnd.oasis.opendocument.text");
}

TEST(OfficeText, PlainRunsBecomeTextThatXmlAllows) {
    // How many U+FFFD appear depends on whether the bytes could begin a valid sequence. E2 82
    // could, so the pair gives one and the x after it survives. A0 can never follow ED, so ED A0
    // 80 gives three, one for each byte. The last case holds U+D7FF and U+E000, the characters on
    // either side of the surrogate range, which must pass unchanged.
    const struct {
        const char* Name;
        std::string Plain;
        std::string Expected;
    } cases[] = {
        {"markup is text", "a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
        {"valid UTF-8 stays", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"a cut sequence is one U+FFFD", "\xE2\x82x", "\xEF\xBF\xBDx"},
        {"each lone continuation is one", "\x80\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a cut sequence at the run's end", "x\xF0\x9F\x98", "x\xEF\xBF\xBD"},
        {"controls and DEL are left out",
         "a\x01\x02"
         "b\x7F",
         "ab"},
        // One paragraph is one line, as in the page and the text output.
        {"line breaks are spaces", "a\nb\rc\vd\fe", "a b c d e"},
        {"U+FFFE is left out", "a\xEF\xBF\xBE", "a"},
        // XML allows neither a surrogate nor U+0000; a browser decodes each of these as one
        // U+FFFD per byte.
        {"an encoded surrogate is one U+FFFD per byte", "a\xED\xA0\x80",
         "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong NUL", "\xC0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong four-byte form", "\xF0\x8F\xBF\xBF",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"the last surrogate's neighbours stay", "\xED\x9F\xBF\xEE\x80\x80",
         "\xED\x9F\xBF\xEE\x80\x80"},
    };
    for (const auto& c : cases) {
        // Farsi mode is on when a document starts, so it is switched off first for the bytes to
        // count as a plain run.
        const std::string document = Body().FarsiOff().Plain(c.Plain).EndParagraph().End().Bytes();
        EXPECT_EQ(DocxBody(document, Office(TOutputFormat::Docx)),
                  "<w:p><w:r><w:t xml:space=\"preserve\">" + c.Expected + "</w:t></w:r></w:p>")
            << c.Name;
    }
}

// D8 A7 is the UTF-8 form of U+0627. The mode codes between the bytes write no text, so an
// unfinished sequence has to be carried from one plain run into the next. Decoding each run by
// itself would give two U+FFFD instead of the letter. The single w:r expected also shows that the
// codes don't split the run.
TEST(OfficeText, ASequenceSplitByModeCodesAloneIsOneCharacter) {
    // The page has the two bytes side by side, so a browser reads one letter.
    const std::string document = Body()
                                     .FarsiOff()
                                     .Plain("\xD8")
                                     .FarsiOn()
                                     .FarsiOff()
                                     .Plain("\xA7")
                                     .EndParagraph()
                                     .End()
                                     .Bytes();
    EXPECT_EQ(DocxBody(document, Office(TOutputFormat::Docx)),
              "<w:p><w:r><w:t xml:space=\"preserve\">\xD8\xA7</w:t></w:r></w:p>");
}

// XML readers may collapse or trim white space, and each format guards against it differently.
// DOCX marks the text as preserved and puts the tab in an element between two w:t of the same run.
// ODT writes both leading spaces as text:s, but of the two trailing ones only the second, since a
// single space after a letter is kept.
TEST(OfficeText, TabsAndSpacesKeepTheirPlaces) {
    const std::string document = Body().FarsiOff().Plain("  a\tb  ").EndParagraph().End().Bytes();
    EXPECT_EQ(DocxBody(document, Office(TOutputFormat::Docx)),
              "<w:p><w:r><w:t xml:space=\"preserve\">  a</w:t><w:tab/>"
              "<w:t xml:space=\"preserve\">b  </w:t></w:r></w:p>");
    TCollectedParts odt;
    parsetta::ConvertParts(document, Office(TOutputFormat::Odt), odt);
    EXPECT_NE(
        odt.Named("content.xml").find("<text:p><text:s/><text:s/>a<text:tab/>b <text:s/></text:p>"),
        std::string::npos)
        << odt.Named("content.xml");
}

// In these cases bold is look L1 and italic L2, while plain text carries no w:rPr at all. Font
// code 0 names an entry without tags, so it closes the open style. A mode code changes only the
// direction: w:rtl comes or goes while the look stays. In the pending number case, the stored
// digits 12 come out after the x and reversed, as D9 A2 D9 A1.
TEST(OfficeLooks, RunsTakeTheLookTheBrowserGivesThePage) {
    const int bold = TrdBuilder::FirstFontNumber;
    const int italic = bold + 1;
    const struct {
        const char* Name;
        std::string Document;
        std::string Expected;
    } cases[] = {
        {"a style opened and closed",
         Body()
             .FarsiOff()
             .Plain("a")
             .FontCode(bold)
             .Plain("b")
             .FontCode(0)
             .Plain("c")
             .EndParagraph()
             .End()
             .Bytes(),
         "<w:p><w:r><w:t xml:space=\"preserve\">a</w:t></w:r>"
         "<w:r><w:rPr><w:rStyle w:val=\"L1\"/></w:rPr><w:t xml:space=\"preserve\">b</w:t></w:r>"
         "<w:r><w:t xml:space=\"preserve\">c</w:t></w:r></w:p>"},
        {"Farsi runs are right-to-left in the same look",
         Body().FontCode(bold).Farsi("ب").FarsiOff().Plain("x").EndParagraph().End().Bytes(),
         "<w:p><w:r><w:rPr><w:rStyle w:val=\"L1\"/><w:rtl/></w:rPr>"
         "<w:t xml:space=\"preserve\">\xD8\xA8</w:t></w:r>"
         "<w:r><w:rPr><w:rStyle w:val=\"L1\"/></w:rPr><w:t xml:space=\"preserve\">x</w:t>"
         "</w:r></w:p>"},
        {"a Farsi number still pending where a plain run ends the paragraph is right-to-left",
         Body().FontCode(bold).Digits("12").FarsiOff().Plain("x").EndParagraph().End().Bytes(),
         "<w:p><w:r><w:rPr><w:rStyle w:val=\"L1\"/></w:rPr><w:t xml:space=\"preserve\">x</w:t>"
         "</w:r><w:r><w:rPr><w:rStyle w:val=\"L1\"/><w:rtl/></w:rPr>"
         "<w:t xml:space=\"preserve\">\xD9\xA2\xD9\xA1</w:t></w:r></w:p>"},
        // The paragraph of codes alone (it starts with two mode codes, so the bold stays open
        // into it) is left out, and its switch from bold to italic goes to the next paragraph's
        // start, as in the page.
        {"a style switched in a dropped paragraph",
         Body()
             .FarsiOff()
             .FontCode(bold)
             .Plain("a")
             .EndParagraph()
             .FarsiOff()
             .FarsiOff()
             .FontCode(italic)
             .EndParagraph()
             .Plain("b")
             .FontCode(0)
             .Plain("c")
             .EndParagraph()
             .End()
             .Bytes(),
         "<w:p><w:r><w:rPr><w:rStyle w:val=\"L1\"/></w:rPr><w:t xml:space=\"preserve\">a</w:t>"
         "</w:r></w:p><w:p></w:p>"
         "<w:p><w:r><w:rPr><w:rStyle w:val=\"L2\"/></w:rPr><w:t xml:space=\"preserve\">b</w:t>"
         "</w:r><w:r><w:t xml:space=\"preserve\">c</w:t></w:r></w:p>"},
        {"a style closed at a paragraph end that a font code starts",
         Body()
             .FarsiOff()
             .FontCode(bold)
             .Plain("a")
             .EndParagraph()
             .FontCode(italic)
             .EndParagraph()
             .Plain("b")
             .EndParagraph()
             .End()
             .Bytes(),
         "<w:p><w:r><w:rPr><w:rStyle w:val=\"L1\"/></w:rPr><w:t xml:space=\"preserve\">a</w:t>"
         "</w:r></w:p><w:p></w:p><w:p><w:r><w:rPr><w:rStyle w:val=\"L2\"/></w:rPr>"
         "<w:t xml:space=\"preserve\">b</w:t></w:r></w:p>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DocxBody(c.Document, Office(TOutputFormat::Docx)), c.Expected) << c.Name;
    }
}

// Paragraphs of codes alone switch the page's styles where the page does not show it, so the
// page opens "<b>" four times over one open bold and then closes it three times, each "<p>"
// between them reopening what a browser still lists. A browser lists three equal elements at
// most (the first bold drops out of its list), so three "</b>" end the bold: "h" is plain.
TEST(OfficeLooks, ABrowserListsThreeEqualStylesAtMost) {
    const int bold = TrdBuilder::FirstFontNumber;
    const int italic = bold + 1;
    TrdBuilder builder = Body();
    builder.FarsiOff().FontCode(bold).Plain("a").EndParagraph();
    // Each round adds one "<b>" that the page never needed. The two mode codes let the bold run on
    // into the dropped paragraph, whose switch to italic stays unseen, and the next font code then
    // opens bold again. Together with the one before "a", three rounds make four.
    for (const char* text : {"b", "c", "d"}) {
        builder.FarsiOff().FarsiOff().FontCode(italic).EndParagraph(); // the page stays bold
        builder.FontCode(bold).Plain(text).EndParagraph();             // and opens "<b>" again
    }
    // Each round takes one bold off the browser's list of three: "e" leaves two, "f" leaves one.
    // The code after it selects bold again in a dropped paragraph, so that the next font code 0
    // has a style to close.
    for (const char* text : {"e", "f"}) {
        builder.Plain(text).FontCode(0).EndParagraph();              // "</b>"
        builder.FarsiOff().FarsiOff().FontCode(bold).EndParagraph(); // bold, unseen
    }
    // The third "</b>" comes between "g" and "h" and empties the list. A writer that counted all
    // four opened tags would still have one bold left and would make "h" bold.
    builder.Plain("g").FontCode(0).Plain("h").EndParagraph().End();

    const auto boldParagraph = [](std::string_view text) {
        return "<w:p><w:r><w:rPr><w:rStyle w:val=\"L1\"/></w:rPr><w:t xml:space=\"preserve\">" +
               std::string(text) + "</w:t></w:r></w:p>";
    };
    // A paragraph made of codes alone loses its contents but still leaves an empty paragraph
    // behind.
    const std::string dropped = "<w:p></w:p>";
    // No empty paragraph stands between "d" and "e": the first loop ends with a text paragraph and
    // the second begins with one.
    EXPECT_EQ(DocxBody(builder.Bytes(), Office(TOutputFormat::Docx)),
              boldParagraph("a") + dropped + boldParagraph("b") + dropped + boldParagraph("c") +
                  dropped + boldParagraph("d") + boldParagraph("e") + dropped + boldParagraph("f") +
                  dropped +
                  "<w:p><w:r><w:rPr><w:rStyle w:val=\"L1\"/></w:rPr><w:t xml:space=\"preserve\">g"
                  "</w:t></w:r><w:r><w:t xml:space=\"preserve\">h</w:t></w:r></w:p>");
}

TEST(OfficeLooks, SizesAndTheFontAreNamedOnceInTheStyles) {
    // Builds its own header because this test needs a larger font than Body() has: 1200 lies
    // between 1001 and 2500, the range that gives size +6.
    TrdBuilder builder;
    const std::string document = builder.Markers()
                                     .Font(1200, TrdStyle::Bold)
                                     .HeaderEnd()
                                     .FontCode(TrdBuilder::FirstFontNumber)
                                     .Farsi("ب")
                                     .EndParagraph()
                                     .End()
                                     .Bytes();
    TConvertOptions options = Office(TOutputFormat::Docx);
    options.FontSizes = true;
    options.Font = "A&B \"C\"";
    TCollectedParts docx;
    ASSERT_EQ(parsetta::ConvertParts(document, options, docx).Outcome, TOutcome::Done);
    // The size is expected twice, as w:sz and as w:szCs, because Word takes the second for complex
    // scripts such as Farsi; bold has w:b and w:bCs for the same reason. The font name likewise
    // has to reach w:cs.
    const std::string styles = docx.Named("word/styles.xml");
    // +6 is the browser's largest size, 36 pt: 72 half-points.
    EXPECT_NE(
        styles.find("<w:rPr><w:b/><w:bCs/><w:sz w:val=\"72\"/><w:szCs w:val=\"72\"/></w:rPr>"),
        std::string::npos)
        << styles;
    EXPECT_NE(styles.find("w:cs=\"A&amp;B &quot;C&quot;\""), std::string::npos) << styles;
    // The same document and options with only the sizes switched off, so the missing value can
    // have no other cause.
    options.FontSizes = false;
    TCollectedParts withoutSizes;
    parsetta::ConvertParts(document, options, withoutSizes);
    EXPECT_EQ(withoutSizes.Named("word/styles.xml").find("w:val=\"72\""), std::string::npos);
}

TEST(OfficeJob, FailuresAndWarningsAreThoseOfTheOtherFormats) {
    for (const TOutputFormat format : {TOutputFormat::Odt, TOutputFormat::Docx}) {
        TCollectedParts parts;
        // The refusal has to come before the first Begin. The check for an empty collector proves
        // that, and lets the next job use the same collector.
        EXPECT_EQ(parsetta::ConvertParts("not a document", Office(format), parts).Outcome,
                  TOutcome::NotTovarel);
        EXPECT_TRUE(parts.Parts.empty());

        // Without End() the job still succeeds and its output is usable; CutShort is the only sign
        // that the end byte was not reached.
        const parsetta::TJobResult cut =
            parsetta::ConvertParts(Body().Farsi("ب").Bytes(), Office(format), parts);
        EXPECT_EQ(cut.Outcome, TOutcome::Done);
        EXPECT_TRUE(cut.CutShort);

        TCollectedParts refusing;
        // The first write succeeds and the second fails, so the job is stopped after output has
        // begun rather than at its very start.
        refusing.WritesLeft = 1;
        EXPECT_EQ(parsetta::ConvertParts(Body().Farsi("ب").End().Bytes(), Office(format), refusing)
                      .Outcome,
                  TOutcome::OutWriteFailed);
    }
}

TEST(OfficeZip, TheSameDocumentGivesTheSameBytesWithMimetypeFirstAndStored) {
    const std::string document = Body().Farsi("سلام").EndParagraph().End().Bytes();
    // Runs a whole job and joins the pieces handed to the callback; returning true tells the
    // converter to go on.
    auto zip = [&document](TOutputFormat format) {
        std::string bytes;
        const parsetta::TJobResult result = parsetta::ConvertToBytes(
            document, "", Office(format), [&bytes](std::string_view piece) {
                bytes += piece;
                return true;
            });
        EXPECT_EQ(result.Outcome, TOutcome::Done);
        return bytes;
    };
    const std::string odt = zip(TOutputFormat::Odt);
    EXPECT_EQ(odt, zip(TOutputFormat::Odt));
    EXPECT_EQ(zip(TOutputFormat::Docx), zip(TOutputFormat::Docx));
    // A local header without data descriptor or extra field: the name and the type at fixed
    // places, where a reader looks for them.
    ASSERT_GT(odt.size(), 77u);
    EXPECT_EQ(odt.substr(0, 4), "PK\x03\x04");
    // Bytes 6 and 7 are the flags, 8 and 9 the compression method. The length is passed to
    // std::string because a literal of zero bytes would otherwise end at its first one.
    EXPECT_EQ(odt.substr(6, 4), std::string("\0\0\0\0", 4)); // no flags, stored
    EXPECT_EQ(odt.substr(28, 2), std::string("\0\0", 2));    // no extra field
    // The fixed part of a local header is 30 bytes long. The name (8 bytes) and the stored type
    // (39 bytes) follow directly, which makes 47 bytes here and 77 in all.
    EXPECT_EQ(odt.substr(30, 47), "mimetypeapplication/vnd.oasis.opendocument.text");
}

// Reads `size` bytes, at most four, as a little-endian number, going from the last byte to the
// first so that the highest is shifted furthest: 50 4B 05 06 gives 0x06054B50. The cast keeps a
// byte of 0x80 or more from being sign-extended over the higher bits. An offset outside the zip
// throws from at() instead of reading past the end.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value =
            (value << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// The entries' MS-DOS time and date, in the central directory and in each local header, read
// as an extractor reads them: 1980-01-01 00:00 (day 1 of month 1 of year 0), a valid date.
TEST(OfficeZip, EveryEntryIsDatedTheFirstDayAZipCanName) {
    const std::string document = Body().Farsi("سلام").EndParagraph().End().Bytes();
    for (const TOutputFormat format : {TOutputFormat::Odt, TOutputFormat::Docx}) {
        std::string zip;
        ASSERT_EQ(parsetta::ConvertToBytes(document, "", Office(format),
                                           [&zip](std::string_view piece) {
                                               zip += piece;
                                               return true;
                                           })
                      .Outcome,
                  TOutcome::Done);
        ASSERT_GT(zip.size(), 22u);
        // The end record is 22 bytes long when the archive has no comment, so it can be found by
        // counting back; the signature check confirms it.
        const std::size_t end = zip.size() - 22;
        ASSERT_EQ(Little(zip, end, 4), 0x06054B50u);
        const std::uint32_t entries = Little(zip, end + 10, 2);
        // The end record holds the number of entries at offset 10 and the start of the central
        // directory at offset 16.
        std::size_t at = Little(zip, end + 16, 4);
        // ODT has the fewest parts, four. Without this check a count of zero would skip the loop
        // and the test would pass having looked at nothing.
        EXPECT_GE(entries, 4u);
        for (std::uint32_t entry = 0; entry < entries; ++entry) {
            ASSERT_EQ(Little(zip, at, 4), 0x02014B50u) << "central entry " << entry;
            // Offset 42 of a central entry points to its local header. Both carry the stamp, and
            // extractors may read either, so both are checked.
            const std::size_t local = Little(zip, at + 42, 4);
            ASSERT_EQ(Little(zip, local, 4), 0x04034B50u) << "local header " << entry;
            const struct {
                const char* Where;
                std::uint32_t Time;
                std::uint32_t Date;
            } stamps[] = {
                {"central", Little(zip, at + 12, 2), Little(zip, at + 14, 2)},
                {"local", Little(zip, local + 10, 2), Little(zip, local + 12, 2)},
            };
            // The date packs the year since 1980 above bit 9, the month into bits 5 to 8 and the
            // day into bits 0 to 4, so the expected value is (1 << 5) | 1 = 33. A field left at
            // zero would mean month 0 and day 0, which is no date.
            for (const auto& stamp : stamps) {
                EXPECT_EQ(stamp.Time, 0u) << stamp.Where << " entry " << entry;
                EXPECT_EQ(stamp.Date >> 9, 0u) << stamp.Where << " year, entry " << entry;
                EXPECT_EQ((stamp.Date >> 5) & 0xF, 1u) << stamp.Where << " month, entry " << entry;
                EXPECT_EQ(stamp.Date & 0x1F, 1u) << stamp.Where << " day, entry " << entry;
            }
            // A central entry has 46 fixed bytes followed by its name, extra field and comment,
            // whose lengths stand at offsets 28, 30 and 32. Leaving one out would miss the next
            // entry's signature.
            at += 46 + Little(zip, at + 28, 2) + Little(zip, at + 30, 2) + Little(zip, at + 32, 2);
        }
    }
}

// The table that every front end asks: each row's delivery is the core's route for that format,
// a template is read exactly where a row takes one, the name and extension are the ones in use,
// and ODT names itself by its row's media type.
TEST(FormatTable, EachRowIsHowTheCoreWritesItsFormat) {
    const std::string document = Body().Farsi("سلام").EndParagraph().End().Bytes();
    // The first row has to be the format that default options choose.
    EXPECT_EQ(parsetta::OutputFormats[0].Format, TConvertOptions{}.Format);
    for (const parsetta::TFormatInfo& row : parsetta::OutputFormats) {
        SCOPED_TRACE(std::string(row.Name));
        // Addresses are compared, so both lookups must return the table's own row and not a copy.
        EXPECT_EQ(parsetta::FormatNamed(row.Name), &row);
        EXPECT_EQ(&parsetta::FormatInfo(row.Format), &row);
        // The directory has a dot as well, so this also shows that only the file name's extension
        // is replaced.
        EXPECT_EQ(parsetta::OutputPathFor("a.b/letter.trd", row.Format),
                  "a.b/letter." + std::string(row.Extension));

        TConvertOptions options;
        options.Format = row.Format;
        const bool parts = row.Delivery == parsetta::TDelivery::Parts;
        // Runs the streaming route with a sink that accepts everything, so the outcome depends on
        // the format and the template alone.
        const auto streamed = [&](std::string_view templateText) {
            return parsetta::ConvertBytes(document, templateText, options,
                                          [](std::string_view) { return true; })
                .Outcome;
        };
        // A format made of parts refuses the streaming route even with a good template. The
        // template without a marker then separates the rest: a row that takes a template reports
        // NoMarker, while one that doesn't ignores the text and finishes.
        EXPECT_EQ(streamed("<!- farsi ->"), parts ? TOutcome::Unexpected : TOutcome::Done);
        EXPECT_EQ(streamed("no marker"), parts               ? TOutcome::Unexpected
                                         : row.TakesTemplate ? TOutcome::NoMarker
                                                             : TOutcome::Done);
        TCollectedParts packed;
        // The reverse of the streaming check: a format that isn't made of parts is refused here,
        // so each format has exactly one of the two routes.
        EXPECT_EQ(parsetta::ConvertParts(document, options, packed).Outcome,
                  parts ? TOutcome::Done : TOutcome::Unexpected);
        if (row.Format == TOutputFormat::Odt) {
            EXPECT_EQ(packed.Named("mimetype"), row.MediaType);
        }
    }
    // A name that no row has gives a null pointer, so a caller must test the result before using
    // it.
    EXPECT_EQ(parsetta::FormatNamed("HTML"), nullptr);
    EXPECT_EQ(parsetta::FormatNamed("txt"), nullptr);
}

} // namespace
