// What trd2html accepts on its command line, and what it says when it does not.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TUsageCase {
    const char* Name;
    std::vector<std::string> Args;
    const char* Message;

    friend void PrintTo(const TUsageCase& usage, std::ostream* out) { *out << usage.Name; }
};

class Trd2HtmlUsageError : public testing::TestWithParam<TUsageCase> {};

// A wrong command line converts nothing and exits with 2.
TEST_P(Trd2HtmlUsageError, ExitsWithTwoAndWritesNothing) {
    const TUsageCase& usage = GetParam();
    TTempDir dir;
    dir.Write("a.trd", MakeDocument(1));
    dir.Write("b.trd", MakeDocument(2));

    const TProcessResult run = RunTrd2Html(usage.Args, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find(usage.Message), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("Run with --help for more information."), std::string::npos);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.trd", "b.trd"}));
}

INSTANTIATE_TEST_SUITE_P(
    All, Trd2HtmlUsageError,
    testing::Values(
        TUsageCase{"no_document", {}, "DOCUMENT|FOLDER is required"},
        TUsageCase{"unknown_option", {"--colour", "a.trd"}, "--colour"},
        TUsageCase{"output_with_two_documents",
                   {"-o", "x.html", "a.trd", "b.trd"},
                   "--output: takes one DOCUMENT only"},
        TUsageCase{
            "output_with_a_folder", {"-o", "-", "."}, "--output: takes one DOCUMENT, not a FOLDER"},
        TUsageCase{"output_and_output_dir",
                   {"-o", "x.html", "-d", "out", "a.trd"},
                   "--output excludes --output-dir"},
        TUsageCase{"unknown_format", {"--to", "pdf", "a.trd"}, "--to: pdf not in"},
        TUsageCase{"template_with_text",
                   {"--to", "text", "-t", "a.trd", "a.trd"},
                   "--template and --to text: cannot be given together (HTML only)"},
        TUsageCase{"escape_plain_with_text",
                   {"--escape-plain", "--to", "text", "a.trd"},
                   "--escape-plain and --to text: cannot be given together"},
        // An unset variable in a script: not "next to the document".
        TUsageCase{"empty_output", {"-o", "", "a.trd"}, "--output: the name is empty"},
        TUsageCase{"empty_output_dir", {"-d", "", "a.trd"}, "--output-dir: the name is empty"},
        TUsageCase{"template_with_docx",
                   {"--to", "docx", "-t", "a.trd", "a.trd"},
                   "--template and --to docx: cannot be given together (HTML only)"},
        TUsageCase{"escape_plain_with_odt",
                   {"--escape-plain", "--to", "odt", "a.trd"},
                   "--escape-plain and --to odt: cannot be given together"},
        TUsageCase{"font_with_html",
                   {"--font", "Vazirmatn", "a.trd"},
                   "--font: applies to odt and docx only"},
        // The font name is refused, never altered; the engine's own check says why.
        TUsageCase{
            "empty_font", {"--to", "odt", "--font", "", "a.trd"}, "--font: the name is empty"},
        TUsageCase{"font_not_utf8",
                   {"--to", "docx", "--font", "caf\xE9", "a.trd"},
                   "--font: the name is not valid UTF-8"},
        TUsageCase{"font_with_a_control",
                   {"--to", "odt", "--font",
                    "a\x01"
                    "b",
                    "a.trd"},
                   "--font: the name holds a control character, U+FFFE or U+FFFF"},
        TUsageCase{"zero_jobs", {"-j", "0", "a.trd"}, "--jobs"},
        TUsageCase{"jobs_not_a_number", {"-j", "many", "a.trd"}, "--jobs"},
        TUsageCase{"missing_template", {"-t", "none.htm", "a.trd"}, "none.htm"}),
    [](const testing::TestParamInfo<TUsageCase>& info) { return info.param.Name; });

TEST(Trd2HtmlCommandLine, VersionIsTheProjectVersion) {
    TTempDir dir;
    const TProcessResult run = RunTrd2Html({"--version"}, dir.Path(""));
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Out, "trd2html 0.95.0\n");
}

TEST(Trd2HtmlCommandLine, HelpNamesEveryOptionAndTheExitStatuses) {
    TTempDir dir;
    const TProcessResult run = RunTrd2Html({"--help"}, dir.Path(""));
    EXPECT_EQ(run.ExitStatus, 0);
    for (const char* option :
         {"Usage: trd2html [OPTIONS] DOCUMENT|FOLDER...", "-t,--template FILE", "-o,--output FILE",
          "-d,--output-dir DIR", "--to html|text|odt|docx", "--numbers,--no-numbers ",
          "--farsi-yeh,--arabic-yeh ", "--font-size,--no-font-size ", "--escape-plain",
          "-j,--jobs N", "-q,--quiet", "--version", "Exit status:"}) {
        EXPECT_NE(run.Out.find(option), std::string::npos) << option;
    }
    // help2man makes the manual page of this text: no CLI11 internals in it.
    EXPECT_EQ(run.Out.find('{'), std::string::npos) << run.Out;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

} // namespace
