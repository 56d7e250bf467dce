// The choices that shape a document's characters (--digits, --plain-encoding) and the numbers of
// editable documents, end to end through the real trd2html, against texts written out by hand.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include "TrdBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A Farsi number stored as 0123456789 (written in reverse) and a space, then a plain run.
std::string NumberAndPlainRun(std::string_view plainBytes) {
    // The digits come out in the opposite order to the stored one, so the expected lines below
    // start at 9 and run down to 0 in the chosen digit set, then hold the space and the plain run.
    // FarsiOff has to come before Plain, or the bytes would be read as Farsi codes.
    return TrdBuilder()
        .Header()
        .Digits("0123456789")
        .Farsi(" ")
        .FarsiOff()
        .Plain(plainBytes)
        .End()
        .TakeBytes();
}

// One run of the program: the options under test, the bytes of the plain run, and the UTF-8 line
// expected on standard output without its line break.
struct TTextCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Plain;
    std::string Line;

    // googletest finds this by argument-dependent lookup and shows a case by its name, in place of
    // a dump of the object's bytes.
    friend void PrintTo(const TTextCase& c, std::ostream* out) { *out << c.Name; }
};

class Trd2HtmlTextChoices : public testing::TestWithParam<TTextCase> {};

TEST_P(Trd2HtmlTextChoices, TextLineHoldsTheChosenCharacters) {
    const TTextCase& c = GetParam();
    TTempDir dir;
    dir.Write("letter.trd", NumberAndPlainRun(c.Plain));
    std::vector<std::string> args = {"--to", "text", "-o", "-", "letter.trd"};
    // The options go in after the document's name, so these cases also need the program to accept
    // options there.
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TProcessResult run = RunTrd2Html(args, dir.Path(""));
    // A failed run stops here with its error text, since a comparison of its output would add
    // nothing.
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, c.Line + "\n");
}

// No name generator is given, so googletest numbers the instances, and Name shows through PrintTo.
// The literal of the last case is split after \x7F because a hex escape takes in all hex digits
// that follow it, and the letter c is one.
INSTANTIATE_TEST_SUITE_P(
    All, Trd2HtmlTextChoices,
    testing::Values(TTextCase{"arabic_digits_by_default",
                              {},
                              "ok",
                              "\u0669\u0668\u0667\u0666\u0665\u0664\u0663\u0662\u0661\u0660 ok"},
                    TTextCase{"persian_digits",
                              {"--digits", "persian"},
                              "ok",
                              "\u06F9\u06F8\u06F7\u06F6\u06F5\u06F4\u06F3\u06F2\u06F1\u06F0 ok"},
                    TTextCase{"ascii_digits", {"--digits", "ascii"}, "ok", "9876543210 ok"},
                    TTextCase{"last_digits_given_wins",
                              {"--digits", "persian", "--digits", "arabic"},
                              "ok",
                              "\u0669\u0668\u0667\u0666\u0665\u0664\u0663\u0662\u0661\u0660 ok"},
                    // 0x81 is undefined in windows-1252; 0x80 is the euro sign.
                    TTextCase{"windows_1252",
                              {"--digits", "ascii", "--plain-encoding", "windows-1252"},
                              "caf\xE9 \x80\x81",
                              "9876543210 caf\u00E9 \u20AC\uFFFD"},
                    TTextCase{"windows_1252_by_another_name",
                              {"--digits", "ascii", "--plain-encoding", "CP1252"},
                              "caf\xE9",
                              "9876543210 caf\u00E9"},
                    TTextCase{"iso_8859_15_euro",
                              {"--digits", "ascii", "--plain-encoding", "latin-9"},
                              "\xA4",
                              "9876543210 \u20AC"},
                    TTextCase{"iso_8859_1_currency",
                              {"--digits", "ascii", "--plain-encoding", "iso-8859-1"},
                              "\xA4",
                              "9876543210 \u00A4"},
                    TTextCase{"cp437_box_and_accent",
                              {"--digits", "ascii", "--plain-encoding", "cp437"},
                              "\x82\xB0",
                              "9876543210 \u00E9\u2591"},
                    TTextCase{"cp850_accent",
                              {"--digits", "ascii", "--plain-encoding", "cp850"},
                              "\x82\xD0",
                              "9876543210 \u00E9\u00F0"},
                    // A line break is still a space and a control still left out in a code page.
                    TTextCase{"code_page_keeps_the_line_rules",
                              {"--digits", "ascii", "--plain-encoding", "cp850"},
                              "a\nb\x7F"
                              "c",
                              "9876543210 a bc"}));

// In a page the code page's characters are UTF-8, escaped like every plain run's when asked.
TEST(Trd2HtmlTextChoices, PageHoldsTheCodePagesCharacters) {
    TTempDir dir;
    dir.Write("letter.trd", NumberAndPlainRun("<caf\xE9>"));
    // With no --to the result is a page, and with no --plain-encoding the byte E9 reaches it
    // unchanged, although alone it is not valid UTF-8.
    const TProcessResult asIs =
        RunTrd2Html({"--digits", "ascii", "-o", "-", "letter.trd"}, dir.Path(""));
    const TProcessResult decoded = RunTrd2Html(
        {"--digits", "ascii", "--plain-encoding", "windows-1252", "-o", "-", "letter.trd"},
        dir.Path(""));
    const TProcessResult escaped =
        RunTrd2Html({"--digits", "ascii", "--plain-encoding", "windows-1252", "--escape-plain",
                     "-o", "-", "letter.trd"},
                    dir.Path(""));
    ASSERT_EQ(asIs.ExitStatus + decoded.ExitStatus + escaped.ExitStatus, 0)
        << asIs.Err << decoded.Err << escaped.Err;
    EXPECT_NE(asIs.Out.find("9876543210 <caf\xE9>\r\n"), std::string::npos) << asIs.Out;
    EXPECT_NE(decoded.Out.find("9876543210 <caf\u00E9>\r\n"), std::string::npos) << decoded.Out;
    EXPECT_NE(escaped.Out.find("9876543210 &lt;caf\u00E9&gt;\r\n"), std::string::npos)
        << escaped.Out;
}

TEST(Trd2HtmlTextChoices, UnknownChoicesAreCommandLineMistakes) {
    TTempDir dir;
    dir.Write("letter.trd", NumberAndPlainRun("ok"));
    // The vector type is spelled out for each element because a range-for cannot deduce a type
    // from nested braces.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--digits", "hindi", "letter.trd"},
          std::vector<std::string>{"--plain-encoding", "utf-16", "letter.trd"},
          std::vector<std::string>{"--plain-encoding", "", "letter.trd"}}) {
        const TProcessResult run = RunTrd2Html(args, dir.Path(""));
        EXPECT_EQ(run.ExitStatus, 2) << args[0] << " " << args[1];
        // The message has to name the option at fault, which is the first argument of each case.
        EXPECT_NE(run.Err.find(args[0]), std::string::npos) << run.Err;
        // The document is still alone in the directory, so the mistake was found before an output
        // file was made.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"letter.trd"});
    }
}

} // namespace
