// The size limit of the editable documents: the bound of the main part is never below the part
// a document gives, and a document past the limit is refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <parsetta/Core.h>
#include <parsetta/Zip.h>

#include "DocxWriter.h"
#include "LimitDocuments.h"
#include "OdtWriter.h"
#include "PartBound.h"
#include "TrdBuilder.h"

namespace {

using parsetta::TConvertOptions;
using parsetta::TOutcome;
using parsetta::TOutputFormat;
using parsetta::core::CountedPartBound;
using parsetta::core::MainPartBound;

// The size of each part, and whether any part was begun.
class TPartSizes final : public parsetta::TPartSink {
public:
    bool Begin(std::string_view name, bool) override {
        Sizes.push_back({std::string(name), 0});
        return true;
    }
    bool Write(std::string_view bytes) override {
        Sizes.back().second += bytes.size();
        return true;
    }
    bool End() override { return true; }

    std::uint64_t Of(std::string_view name) const {
        for (const auto& [part, size] : Sizes) {
            if (part == name) {
                return size;
            }
        }
        return 0;
    }

    std::vector<std::pair<std::string, std::uint64_t>> Sizes;
};

struct TFormatCase {
    TOutputFormat Format;
    std::string_view MainPart;
    const parsetta::core::TPartCosts& Costs;
};
const TFormatCase Formats[] = {
    {TOutputFormat::Odt, "content.xml", parsetta::core::TOdtFormat::MainPartCosts},
    {TOutputFormat::Docx, "word/document.xml", parsetta::core::TDocxFormat::MainPartCosts},
};

TrdBuilder Head() {
    TrdBuilder builder;
    builder.Markers()
        .Font(700, TrdStyle::Bold)
        .Font(1400, TrdStyle::Italic)
        .Font(280, TrdStyle::Underline)
        .HeaderEnd();
    return builder;
}
constexpr int Bold = TrdBuilder::FirstFontNumber;
constexpr int Italic = Bold + 1;

// Documents that give the most markup per byte each way the bound counts: a look or a run
// switched for every character, tabs and spaces, references, invalid UTF-8, paragraphs as
// short as they come, and bytes after the end.
std::vector<std::pair<std::string, std::string>> DenseDocuments() {
    std::vector<std::pair<std::string, std::string>> documents;
    auto add = [&documents](std::string name, TrdBuilder builder) {
        documents.emplace_back(std::move(name), builder.TakeBytes());
    };
    TrdBuilder looks = Head();
    TrdBuilder runs = Head();
    TrdBuilder whiteSpace = Head();
    TrdBuilder references = Head();
    TrdBuilder paragraphs = Head();
    for (int i = 0; i < 200; ++i) {
        looks.FontCode(Bold).Farsi("ب").FontCode(Italic).Plain("\"").FontCode(0).Plain("\t");
        runs.FarsiOff().Plain("\xE9").FarsiOn().Farsi("پ").FontCode(i % 2 == 0 ? Bold : Italic);
        whiteSpace.FarsiOff().Plain("  \t \r\n\t\t ").FarsiOn().Digits("12").Farsi(" ");
        references.FarsiOff().Plain("&<>\"\xC3").FontCode(Bold).Plain("\xA9\x01\x7F");
        paragraphs.Plain("x").EndParagraph().FontCode(Bold).EndParagraph().Plain("\t").End();
    }
    add("looks", std::move(looks.EndParagraph().End()));
    add("runs", std::move(runs.End()));
    add("white space", std::move(whiteSpace.EndParagraph().End()));
    add("references", std::move(references.EndParagraph().End()));
    add("paragraphs", std::move(paragraphs));
    // Every byte value, most of all the codes and the bytes that end paragraphs.
    std::mt19937 random(29);
    const std::string special = std::string("\xFF\x0F\x1F\t \"&<\x00\x06", 10);
    for (int n = 0; n < 40; ++n) {
        std::string body;
        for (int i = 0; i < 3000; ++i) {
            body += random() % 3 == 0 ? special[random() % special.size()]
                                      : static_cast<char>(random() % 256);
        }
        add("random " + std::to_string(n), std::move(Head().Raw(body).End()));
    }
    return documents;
}

TEST(PartBound, IsNeverBelowThePartADocumentGives) {
    for (const auto& [name, document] : DenseDocuments()) {
        for (const TFormatCase& format : Formats) {
            for (const bool numbers : {true, false}) {
                for (const bool farsiYeh : {true, false}) {
                    TConvertOptions options;
                    options.Format = format.Format;
                    options.NumberParagraphs = numbers;
                    options.FarsiYeh = farsiYeh;
                    TPartSizes parts;
                    ASSERT_EQ(parsetta::ConvertParts(document, options, parts).Outcome,
                              TOutcome::Done)
                        << name;
                    const auto doc = parsetta::core::DocumentOf(document);
                    const auto& chars = parsetta::core::TextChars(farsiYeh);
                    const std::uint64_t counted = CountedPartBound(doc, chars, format.Costs);
                    EXPECT_GE(counted, parts.Of(format.MainPart))
                        << name << " " << format.MainPart << " numbers " << numbers;
                    // From the size alone, a small document's: never below the counted one.
                    EXPECT_GE(MainPartBound(doc, chars, format.Costs), counted) << name;
                }
            }
        }
    }
}

// Ordinary prose is bounded closely enough that a document of hundreds of MiB converts.
TEST(PartBound, HoldsProseWithinThreeTimesItsPart) {
    TrdBuilder builder = Head();
    for (int i = 0; i < 300; ++i) {
        builder.Farsi("نامه‌ای از تهران به ")
            .FontCode(Bold)
            .Farsi("شیراز")
            .FontCode(0);
        builder.Farsi(" در سال ").Digits("1370").FarsiOff().Plain(" (Tehran) ").FarsiOn();
        builder.EndParagraph();
    }
    const std::string document = builder.End().TakeBytes();
    for (const TFormatCase& format : Formats) {
        TConvertOptions options;
        options.Format = format.Format;
        TPartSizes parts;
        ASSERT_EQ(parsetta::ConvertParts(document, options, parts).Outcome, TOutcome::Done);
        const std::uint64_t counted = CountedPartBound(
            parsetta::core::DocumentOf(document), parsetta::core::TextChars(false), format.Costs);
        EXPECT_LE(counted, 3 * parts.Of(format.MainPart))
            << format.MainPart << " " << parts.Of(format.MainPart);
    }
}

// The main part's size of `units` repetitions of `unit` in a paragraph.
std::uint64_t PartSize(const TFormatCase& format, const std::string& unit, int units) {
    std::string document = Head().FarsiOff().Bytes();
    for (int i = 0; i < units; ++i) {
        document += unit;
    }
    document += TrdBuilder().EndParagraph().End().Bytes();
    TConvertOptions options;
    options.Format = format.Format;
    TPartSizes parts;
    EXPECT_EQ(parsetta::ConvertParts(document, options, parts).Outcome, TOutcome::Done);
    return parts.Of(format.MainPart);
}

// A look switched for every tab: so many that each format's part would take more than 4 GiB
// (the growth of a small one tells how much). The refusal costs one count of the bytes, and
// nothing is written.
TEST(PartBound, ADocumentPastTheLimitIsRefusedBeforeAnyPart) {
    const std::string unit =
        TrdBuilder().FontCode(Bold).Plain("\t").FontCode(Italic).Plain("\t").Bytes();
    std::uint64_t units = 0;
    for (const TFormatCase& format : Formats) {
        const std::uint64_t growth = PartSize(format, unit, 2000) - PartSize(format, unit, 1000);
        units = std::max(units, parsetta::core::MaxPartSize / (growth / 1000) + 1);
    }
    std::string document = Head().FarsiOff().Bytes();
    document.reserve(document.size() + units * unit.size() + 16);
    for (std::uint64_t i = 0; i < units; ++i) {
        document += unit;
    }
    document += TrdBuilder().EndParagraph().End().Bytes();
    for (const TFormatCase& format : Formats) {
        TConvertOptions options;
        options.Format = format.Format;
        TPartSizes parts;
        const parsetta::TJobResult refused = parsetta::ConvertParts(document, options, parts);
        EXPECT_EQ(refused.Outcome, TOutcome::OutWriteFailed);
        EXPECT_EQ(refused.FormatLimit, parsetta::FormatLimitText(format.Format));
        EXPECT_TRUE(parts.Sizes.empty());

        std::size_t written = 0;
        const parsetta::TJobResult zipped =
            parsetta::ConvertToBytes(document, "", options, [&written](std::string_view piece) {
                written += piece.size();
                return true;
            });
        EXPECT_EQ(zipped.Outcome, TOutcome::OutWriteFailed);
        EXPECT_EQ(zipped.FormatLimit, refused.FormatLimit);
        EXPECT_EQ(written, 0u);
    }
    EXPECT_EQ(parsetta::FormatLimitText(TOutputFormat::Docx),
              "the document's text is too large for DOCX: its part would pass 4 GiB");
    EXPECT_EQ(parsetta::FormatLimitText(TOutputFormat::Odt),
              "the document's text is too large for ODT: its part would pass 4 GiB");
    EXPECT_EQ(parsetta::FormatLimitText(TOutputFormat::Html), "");
}

// The document that the front ends' tests see refused is past the limit of DOCX indeed.
TEST(PartBound, TheFrontEndsDocumentIsPastTheDocxLimit) {
    const std::string docx = DocumentPastTheDocxLimit();
    const std::string unit =
        TrdBuilder().FontCode(Bold).Plain("\"").FontCode(Italic).Plain("\"").Bytes();
    const TFormatCase& docxFormat = Formats[1];
    const std::uint64_t growth =
        PartSize(docxFormat, unit, 2000) - PartSize(docxFormat, unit, 1000);
    EXPECT_GT(docx.size() / unit.size() * (growth / 1000), parsetta::core::MaxPartSize);
    TConvertOptions docxOptions;
    docxOptions.Format = TOutputFormat::Docx;
    TPartSizes none;
    EXPECT_EQ(parsetta::ConvertParts(docx, docxOptions, none).FormatLimit,
              parsetta::FormatLimitText(TOutputFormat::Docx));
}

} // namespace
