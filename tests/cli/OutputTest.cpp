// Where trd2html writes a document's HTML, and that the bytes are exactly the engine's.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A document and a template in a fresh folder.
class Trd2HtmlOutput : public testing::Test {
protected:
    void SetUp() override {
        Dir.Write("letter.trd", Document);
        Dir.Write("page.htm", TestTemplate);
    }

    TTempDir Dir;
    const std::string Document = MakeDocument(3);
};

struct TOptionCase {
    const char* Name;
    std::vector<std::string> Args;
    TEngineOptions Expected;

    friend void PrintTo(const TOptionCase& option, std::ostream* out) { *out << option.Name; }
};

class Trd2HtmlOptions : public Trd2HtmlOutput, public testing::WithParamInterface<TOptionCase> {};

// Each switch reaches the converter, and nothing else changes the bytes.
TEST_P(Trd2HtmlOptions, FileNextToTheDocumentHoldsTheEngineOutput) {
    const TOptionCase& option = GetParam();
    std::vector<std::string> args = {"-t", "page.htm", "letter.trd"};
    args.insert(args.end(), option.Args.begin(), option.Args.end());
    const TProcessResult run = RunTrd2Html(args, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(ReadFileBytes(Dir.Path("letter.html")),
              EngineOutput(Document, TestTemplate, option.Expected));
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"letter.html", "letter.trd", "page.htm"}));
}

INSTANTIATE_TEST_SUITE_P(
    All, Trd2HtmlOptions,
    testing::Values(TOptionCase{"defaults", {}, {true, false, false}},
                    TOptionCase{"defaults_spelt_out",
                                {"--numbers", "--arabic-yeh", "--no-font-size"},
                                {true, false, false}},
                    TOptionCase{"no_numbers", {"--no-numbers"}, {false, false, false}},
                    TOptionCase{"farsi_yeh", {"--farsi-yeh"}, {true, true, false}},
                    TOptionCase{"font_size", {"--font-size"}, {true, false, true}},
                    TOptionCase{"all_switched",
                                {"--no-numbers", "--farsi-yeh", "--font-size"},
                                {false, true, true}}),
    [](const testing::TestParamInfo<TOptionCase>& info) { return info.param.Name; });

// The cases above only prove something if each switch changes this document's HTML.
TEST_F(Trd2HtmlOutput, EverySwitchChangesTheTestDocument) {
    const std::string defaults = EngineOutput(Document, TestTemplate, {true, false, false});
    EXPECT_NE(defaults, EngineOutput(Document, TestTemplate, {false, false, false}));
    EXPECT_NE(defaults, EngineOutput(Document, TestTemplate, {true, true, false}));
    EXPECT_NE(defaults, EngineOutput(Document, TestTemplate, {true, false, true}));
}

TEST_F(Trd2HtmlOutput, DefaultTemplateGivesACompleteUtf8PersianPage) {
    const TProcessResult run = RunTrd2Html({"letter.trd"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    const std::string html = ReadFileBytes(Dir.Path("letter.html"));
    EXPECT_NO_THROW(Utf8Decode(html));
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("lang=\"fa\""), std::string::npos);
    EXPECT_NE(html.find("dir=\"rtl\""), std::string::npos);
    EXPECT_NE(html.find("font-family:"), std::string::npos);
    // The paragraphs sit between the marker and the end of the body.
    const std::size_t marker = html.find("<!- farsi ->");
    const std::size_t text = html.find("سلام بر ياران");
    const std::size_t bodyEnd = html.find("</body>");
    ASSERT_NE(marker, std::string::npos);
    ASSERT_NE(text, std::string::npos);
    EXPECT_LT(marker, text);
    EXPECT_LT(text, bodyEnd);
    EXPECT_EQ(html.substr(html.size() - 9), "</html>\r\n");
}

TEST_F(Trd2HtmlOutput, OutputOptionNamesTheFile) {
    const TProcessResult run =
        RunTrd2Html({"-t", "page.htm", "-o", "other name.html", "letter.trd"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(Dir.Path("other name.html")), EngineOutput(Document, TestTemplate, {}));
    EXPECT_FALSE(fs::exists(Dir.Path("letter.html")));
}

TEST_F(Trd2HtmlOutput, DashWritesExactlyTheHtmlToStandardOutput) {
    const TProcessResult run =
        RunTrd2Html({"-t", "page.htm", "-o", "-", "--farsi-yeh", "letter.trd"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, EngineOutput(Document, TestTemplate, {true, true, false}));
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"letter.trd", "page.htm"}));
    EXPECT_EQ(run.Err.rfind("trd2html: 1 converted, 0 failed in ", 0), 0u) << run.Err;
}

TEST_F(Trd2HtmlOutput, OutputDirIsCreatedAndTakesTheEngineNames) {
    fs::create_directories(Dir.Path("in/2024.old"));
    const std::string note = MakeDocument(6);
    Dir.Write("in/2024.old/note", note);

    const TProcessResult run = RunTrd2Html(
        {"-t", "page.htm", "-d", "out/html", "letter.trd", "in/2024.old/note"}, Dir.Path(""));

    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(ReadFileBytes(Dir.Path("out/html/letter.html")),
              EngineOutput(Document, TestTemplate, {}));
    EXPECT_EQ(ReadFileBytes(Dir.Path("out/html/note.html")), EngineOutput(note, TestTemplate, {}));
    EXPECT_FALSE(fs::exists(Dir.Path("letter.html")));
}

// A folder under a regular file cannot exist, even for root.
TEST_F(Trd2HtmlOutput, OutputDirThatCannotBeMadeConvertsNothing) {
    const TProcessResult run = RunTrd2Html({"-d", "page.htm/html", "letter.trd"}, Dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err.rfind("trd2html: cannot create page.htm/html: ", 0), 0u) << run.Err;
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"letter.trd", "page.htm"}));
}

} // namespace
