// The font name of the editable documents: which names front ends refuse and why, and what the
// writers make of one they are given anyway.
#include <gtest/gtest.h>

#include <string>

#include <parsetta/Core.h>
#include <parsetta/Options.h>

#include "TrdBuilder.h"

namespace {

using parsetta::FontNameProblem;

constexpr const char* Invalid = "the name is not valid UTF-8";
constexpr const char* Control = "the name holds a control character, U+FFFE or U+FFFF";

TEST(FontName, UsableNamesAreThoseXmlHoldsAsTheyAre) {
    const struct {
        std::string Name;
        std::string Problem;
    } cases[] = {
        {"Tahoma", ""},
        {"B Nazanin", ""},
        {"وزیرمتن", ""},
        // Escaped in the XML, never refused.
        {"A&B <C> \"D\"", ""},
        {"\xEF\xBF\xBD given as it is", ""},
        {"no break\xC2\xA0space", ""},
        {"", "the name is empty"},
        {"caf\xE9", Invalid},      // Latin-1
        {"\xED\xA0\x80", Invalid}, // a surrogate's UTF-8 form
        {"cut \xD8", Invalid},     // a sequence cut off
        {"\xEF\xBF\xBD and caf\xE9", Invalid},
        {"a\x01"
         "b",
         Control},
        {"two\nlines", Control},
        {"tab\tbed", Control},
        {"del\x7F", Control},
        {"next\xC2\x85line", Control}, // U+0085, a C1 control
        {"x\xEF\xBF\xBE", Control},    // U+FFFE
        {"x\xEF\xBF\xBF", Control},    // U+FFFF
        {std::string("nul\0", 4), Control},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FontNameProblem(c.Name), c.Problem) << testing::PrintToString(c.Name);
    }
}

class TStylesPart final : public parsetta::TPartSink {
public:
    explicit TStylesPart(std::string_view name) : Name(name) {}
    bool Begin(std::string_view name, bool) override {
        Inside = name == Name;
        return true;
    }
    bool Write(std::string_view bytes) override {
        Bytes += Inside ? bytes : "";
        return true;
    }
    bool End() override { return true; }

    std::string_view Name;
    bool Inside = false;
    std::string Bytes;
};

// A library caller that skips the check still gets well-formed parts: the name is made into
// characters as plain runs are, then escaped.
TEST(FontName, AWriterMakesARefusedNameIntoXmlCharacters) {
    TrdBuilder builder;
    const std::string document =
        builder.Markers().HeaderEnd().Farsi("ب").EndParagraph().End().Bytes();
    parsetta::TConvertOptions options;
    options.Font = "caf\xE9\x01<\nx\xEF\xBF\xBE";
    const std::string cleaned = "caf\xEF\xBF\xBD&lt; x";
    const struct {
        parsetta::TOutputFormat Format;
        std::string_view Part;
        std::string Expected;
    } cases[] = {
        {parsetta::TOutputFormat::Odt, "styles.xml",
         "<style:font-face style:name=\"" + cleaned + "\" svg:font-family=\"&apos;" + cleaned +
             "&apos;\"/>"},
        {parsetta::TOutputFormat::Docx, "word/styles.xml",
         "<w:rFonts w:ascii=\"" + cleaned + "\" w:hAnsi=\"" + cleaned + "\" w:eastAsia=\"" +
             cleaned + "\" w:cs=\"" + cleaned + "\"/>"},
    };
    for (const auto& c : cases) {
        options.Format = c.Format;
        TStylesPart styles(c.Part);
        ASSERT_EQ(parsetta::ConvertParts(document, options, styles).Outcome,
                  parsetta::TOutcome::Done);
        EXPECT_NE(styles.Bytes.find(c.Expected), std::string::npos) << styles.Bytes;
    }
}

} // namespace
