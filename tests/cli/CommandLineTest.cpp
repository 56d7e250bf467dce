// What trd2html accepts on its command line, and what it says when it does not.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

namespace {

// One wrong command line with the complaint it must give. `Args` leaves out the program name,
// which the runner puts in front.
struct TUsageCase {
    const char* Name;
    std::vector<std::string> Args;
    // The first line of standard error, after "trd2html: ".
    const char* Message;

    // GoogleTest calls this to show the parameter of a test. Without it the object would be
    // printed as raw bytes.
    friend void PrintTo(const TUsageCase& usage, std::ostream* out) { *out << usage.Name; }
};

class Trd2HtmlUsageError : public testing::TestWithParam<TUsageCase> {};

// A wrong command line converts nothing and exits with 2, saying what is wrong in one line that
// names the option by all its names, then where to look.
TEST_P(Trd2HtmlUsageError, ExitsWithTwoAndWritesNothing) {
    // The test body runs once for each row of the table below, with a new folder and a new process
    // each time, so rows can't affect one another.
    const TUsageCase& usage = GetParam();
    TTempDir dir;
    // Both documents are real and convertible, so a row that names them, or the folder "." that
    // holds them, can fail only because of its options. The two variants give them different
    // contents.
    dir.Write("a.trd", MakeDocument(1));
    dir.Write("b.trd", MakeDocument(2));

    // The program runs inside the temporary folder, which is why the rows can use bare names such
    // as "a.trd", and why a page written by mistake would show up there.
    const TProcessResult run = RunTrd2Html(usage.Args, dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    // The whole of standard error is compared, not just its start, so a second complaint or a
    // progress line would fail the test too. For "zero_jobs" the expected text is "trd2html: -j,
    // --jobs: 0 is not a number of documents (1 to 1024)", a line end, and the line about --help.
    EXPECT_EQ(run.Err, std::string("trd2html: ") + usage.Message +
                           "\nRun with --help for more information.\n");
    // Finding the same two names again shows that no output such as x.html was left behind.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a.trd", "b.trd"}));
}

// To add a case, add a row; the lambda at the end turns its `Name` into the test's name, so it
// must be unique here and made of letters, digits and underscores only. Messages are compared
// exactly, so a change of wording in the program needs the same change here. The job counts 0 and
// 1025 lie just outside the accepted range of 1 to 1024. In "font_with_a_control" the literal is
// split after \x01, because a "b" right behind it would be read as one more hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    All, Trd2HtmlUsageError,
    testing::Values(
        TUsageCase{"no_document", {}, "DOCUMENT|FOLDER is required"},
        TUsageCase{"unknown_option", {"--colour", "a.trd"}, "--colour: no such option"},
        TUsageCase{"unknown_options", {"--colour", "a.trd", "-x"}, "--colour, -x: no such options"},
        // The parser would read "-jobs" as -j with the value "obs".
        TUsageCase{"long_option_with_one_dash",
                   {"-jobs", "2", "a.trd"},
                   "-jobs: no such option; long options take two dashes: --jobs"},
        TUsageCase{"long_option_with_one_dash_and_a_value",
                   {"-to=text", "a.trd"},
                   "-to: no such option; long options take two dashes: --to"},
        TUsageCase{"output_with_two_documents",
                   {"-o", "x.html", "a.trd", "b.trd"},
                   "-o, --output: takes one DOCUMENT only; use --output-dir for several"},
        TUsageCase{"output_with_a_folder",
                   {"-o", "-", "."},
                   "-o, --output: takes one DOCUMENT, not a FOLDER; use --output-dir"},
        TUsageCase{"output_and_output_dir",
                   {"-o", "x.html", "-d", "out", "a.trd"},
                   "--output excludes --output-dir"},
        TUsageCase{"unknown_format",
                   {"--to", "pdf", "a.trd"},
                   "--to: pdf is not a format (html, text, odt or docx)"},
        TUsageCase{"template_with_text",
                   {"--to", "text", "-t", "a.trd", "a.trd"},
                   "--template and --to text: cannot be given together (HTML only)"},
        TUsageCase{"escape_plain_with_text",
                   {"--escape-plain", "--to", "text", "a.trd"},
                   "--escape-plain and --to text: cannot be given together (HTML only)"},
        // An unset variable in a script: not "next to the document".
        TUsageCase{"empty_output", {"-o", "", "a.trd"}, "-o, --output: the name is empty"},
        TUsageCase{"empty_output_dir", {"-d", "", "a.trd"}, "-d, --output-dir: the name is empty"},
        TUsageCase{"template_with_docx",
                   {"--to", "docx", "-t", "a.trd", "a.trd"},
                   "--template and --to docx: cannot be given together (HTML only)"},
        TUsageCase{"escape_plain_with_odt",
                   {"--escape-plain", "--to", "odt", "a.trd"},
                   "--escape-plain and --to odt: cannot be given together (HTML only)"},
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
        TUsageCase{"zero_jobs",
                   {"-j", "0", "a.trd"},
                   "-j, --jobs: 0 is not a number of documents (1 to 1024)"},
        TUsageCase{"jobs_not_a_number",
                   {"-j", "abc", "a.trd"},
                   "-j, --jobs: abc is not a number of documents (1 to 1024)"},
        TUsageCase{"jobs_not_whole",
                   {"--jobs=1.5", "a.trd"},
                   "-j, --jobs: 1.5 is not a number of documents (1 to 1024)"},
        TUsageCase{"too_many_jobs",
                   {"-j", "1025", "a.trd"},
                   "-j, --jobs: 1025 is not a number of documents (1 to 1024)"},
        TUsageCase{"jobs_without_a_value",
                   {"a.trd", "-j"},
                   "-j, --jobs: needs a number of documents (1 to 1024)"},
        TUsageCase{"format_without_a_value",
                   {"a.trd", "--to"},
                   "--to: needs a format (html, text, odt or docx)"},
        TUsageCase{
            "template_without_a_value", {"a.trd", "-t"}, "-t, --template: needs a template FILE"},
        TUsageCase{"output_without_a_value",
                   {"a.trd", "--output"},
                   "-o, --output: needs a FILE, or - for standard output"},
        TUsageCase{"digits_without_a_value",
                   {"a.trd", "--digits"},
                   "--digits: needs a choice of digits (arabic, persian or ascii)"},
        TUsageCase{"value_of_a_switch",
                   {"--numbers=maybe", "a.trd"},
                   "--numbers, --no-numbers: takes no value (maybe given)"},
        TUsageCase{"missing_template",
                   {"-t", "none.htm", "a.trd"},
                   "-t, --template: none.htm: no such file"},
        TUsageCase{"template_is_a_folder",
                   {"-t", ".", "a.trd"},
                   "-t, --template: .: a folder, not a file"},
        TUsageCase{"report_of_no_known_kind",
                   {"--report", "run.txt", "a.trd"},
                   "--report: run.txt is not a report file (.jsonl, .json or .csv)"},
        // Read once before any document: one mistake, and no output folder made.
        TUsageCase{"template_without_the_marker",
                   {"-t", "a.trd", "-d", "out", "."},
                   "-t, --template: a.trd: has no <!- farsi -> marker"},
        // A refused value is escaped as names are.
        TUsageCase{"format_with_an_escape",
                   {"--to", "\x1b[2J", "a.trd"},
                   "--to: \\033[2J is not a format (html, text, odt or docx)"}),
    [](const testing::TestParamInfo<TUsageCase>& info) { return info.param.Name; });

// ODT and DOCX are zip files: onto a terminal they are refused before any work, with the way
// to get them; HTML and text still go there, and the zip still goes into a pipe.
TEST(Trd2HtmlCommandLine, BinaryFormatsAreNotWrittenOntoATerminal) {
    TTempDir dir;
    dir.Write("a.trd", MakeDocument(1));
    // The loop variable is a std::string, not a pointer to characters, so that it can be joined
    // with + in the expected message below.
    for (const std::string format : {"odt", "docx"}) {
        const TProcessResult run =
            RunTrd2HtmlOnTerminal({"--to", format, "-o", "-", "a.trd"}, dir.Path(""));
        EXPECT_EQ(run.ExitStatus, 2) << format;
        // Comparing everything the terminal received proves that no byte of the zip reached it
        // before the refusal. For "odt" the two suggestions read "-o - > letter.odt" and "-o
        // letter.odt".
        EXPECT_EQ(run.Out, "trd2html: -o, --output: - would write a " + format +
                               " document, a binary file, onto the terminal; redirect standard "
                               "output (-o - > letter." +
                               format + ") or give the file's name (-o letter." + format +
                               ")\r\nRun with --help for more information.\r\n");

        // The arguments are the same as above; only standard output differs, being a temporary
        // file here. The refusal must therefore depend on the terminal and not on "-o -" itself.
        const TProcessResult piped =
            RunTrd2Html({"--to", format, "-o", "-", "a.trd"}, dir.Path(""));
        EXPECT_EQ(piped.ExitStatus, 0) << piped.Err;
        // These four bytes open the first entry of a zip file. If the output is shorter than that,
        // substr returns what there is and the comparison fails without an exception.
        EXPECT_EQ(piped.Out.substr(0, 4), "PK\x03\x04");
    }
    for (const std::string format : {"html", "text"}) {
        const TProcessResult run =
            RunTrd2HtmlOnTerminal({"--to", format, "-o", "-", "a.trd"}, dir.Path(""));
        // Only the status is checked, since the contents are not the point here; the output is
        // printed if the run fails.
        EXPECT_EQ(run.ExitStatus, 0) << format << run.Out;
    }
    // Each run above named "-" as its output, so none of them may leave a file next to the
    // document.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.trd"});
}

// "-help" asks for the help as -h does, although "--help" is a long option.
TEST(Trd2HtmlCommandLine, HelpWithOneDashIsTheHelp) {
    TTempDir dir;
    // Other long options with one dash are refused, as the "-jobs" and "-to=text" rows above show;
    // this spelling is the exception.
    const TProcessResult run = RunTrd2Html({"-help"}, dir.Path(""));
    EXPECT_EQ(run.ExitStatus, 0);
    // The reference is the output of a second run with "--help", so the help text can change
    // without an edit here.
    EXPECT_EQ(run.Out, RunTrd2Html({"--help"}, dir.Path("")).Out);
}

TEST(Trd2HtmlCommandLine, VersionIsTheProjectVersion) {
    TTempDir dir;
    const TProcessResult run = RunTrd2Html({"--version"}, dir.Path(""));
    EXPECT_EQ(run.ExitStatus, 0);
    // The number is written out, so it has to be raised together with the project's version. The
    // comparison covers the whole output: one line and nothing else.
    EXPECT_EQ(run.Out, "trd2html 0.95.0\n");
}

TEST(Trd2HtmlCommandLine, HelpNamesEveryOptionAndTheExitStatuses) {
    TTempDir dir;
    const TProcessResult run = RunTrd2Html({"--help"}, dir.Path(""));
    EXPECT_EQ(run.ExitStatus, 0);
    // Each entry is searched for as an exact piece of the help, including how the short and long
    // names are joined and the name of the value. The space that ends three of the entries
    // matters: it makes the search fail if anything, such as a value in braces, is attached to the
    // last name.
    for (const char* option :
         {"Usage: trd2html [OPTIONS] DOCUMENT|FOLDER...", "-t,--template FILE", "-o,--output FILE",
          "-d,--output-dir DIR", "--to html|text|odt|docx", "--numbers,--no-numbers ",
          "--farsi-yeh,--arabic-yeh ", "--font-size,--no-font-size ", "--escape-plain",
          "-j,--jobs N", "-q,--quiet", "--version", "Exit status:"}) {
        // find returns npos when the piece is absent; the message then names the entry that was
        // not found.
        EXPECT_NE(run.Out.find(option), std::string::npos) << option;
    }
    // help2man makes the manual page of this text: no CLI11 internals in it.
    EXPECT_EQ(run.Out.find('{'), std::string::npos) << run.Out;
    // Asking for help must leave the folder as empty as it was.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
}

} // namespace
