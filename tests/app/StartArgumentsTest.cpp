// `parsetta [FILE]`: the command line as the program's parser reads it.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "StartArguments.h"

namespace {

using TAction = TStartArguments::TAction;

// Runs each command line through ParseStartArguments and checks the action, the documents and the
// text together. Printing and refusing both leave the documents empty, even where a file was
// named.
TEST(StartArguments, ReadsTheCommandLine) {
    struct TCase {
        std::vector<std::string> Arguments;
        TAction Action;
        std::vector<std::string> Documents;
        const char* Text; // a regular expression for the whole text
    };
    // In this regex grammar "." does not match a line end but "[^]" matches any character, so
    // "[^]*" skips over whole lines. " +" leaves the width of the column gap open.
    const char* usage = "Usage: parsetta \\[options\\] \\[FILE\\]\n[^]*"
                        "  -h, --help +Print this help and exit\\.\n"
                        "  -v, --version +Print the version and exit\\.\n[^]*FILE[^]*";
    // One pattern serves two cases: "--bogus" is reported as bogus and "-platform" as platform.
    const char* refusal = "parsetta: Unknown option '(bogus|platform)'\\.\n"
                          "Try 'parsetta --help' for more information\\.\n";
    // The first argument is the program's own name. After "--", "-x.trd" is a document, and so is
    // a lone "-". A bad option wins over "--help" on the same line. The escape character, 27, must
    // appear as a backslash and its octal digits 033.
    const TCase cases[] = {
        {{"parsetta"}, TAction::OpenWindow, {}, ""},
        {{"parsetta", "a.trd"}, TAction::OpenWindow, {"a.trd"}, ""},
        {{"parsetta", "a.trd", "b c.trd"}, TAction::OpenWindow, {"a.trd", "b c.trd"}, ""},
        {{"parsetta", "--", "-x.trd"}, TAction::OpenWindow, {"-x.trd"}, ""},
        {{"parsetta", "-", ""}, TAction::OpenWindow, {"-", ""}, ""},
        // Names that are not UTF-8 come back as the bytes given, though their texts are alike.
        {{"parsetta", "\xFF.trd", "\xFE.trd"}, TAction::OpenWindow, {"\xFF.trd", "\xFE.trd"}, ""},
        {{"parsetta", "--help"}, TAction::Print, {}, usage},
        {{"/usr/bin/parsetta", "-h", "a.trd"}, TAction::Print, {}, usage},
        {{"parsetta", "--version"}, TAction::Print, {}, "parsetta [0-9]+\\.[0-9]+\\.[0-9]+\n"},
        {{"parsetta", "-v"}, TAction::Print, {}, "parsetta [0-9]+\\.[0-9]+\\.[0-9]+\n"},
        {{"parsetta", "-", "-v=", "--help"},
         TAction::Refuse,
         {},
         "parsetta: Unexpected value after '-v'\\.\n[^]*"},
        {{"parsetta", "--bogus", "a.trd"}, TAction::Refuse, {}, refusal},
        {{"parsetta", "--bogus", "-x", "--help"},
         TAction::Refuse,
         {},
         "parsetta: Unknown options: bogus, x\\.\n[^]*"},
        {{"parsetta", "--bo\x1Bgus"},
         TAction::Refuse,
         {},
         "parsetta: Unknown option 'bo\\\\033gus'\\.\n[^]*"},
        // Qt's own options are taken out by the application object before this parse.
        {{"parsetta", "-platform", "offscreen"}, TAction::Refuse, {}, refusal},
    };
    for (const TCase& c : cases) {
        const TStartArguments start = ParseStartArguments(c.Arguments);
        std::string arguments;
        // Joined only to name the failing case in the messages.
        for (const std::string& argument : c.Arguments) {
            arguments += argument + " ";
        }
        EXPECT_EQ(start.Action, c.Action) << arguments;
        EXPECT_EQ(start.Documents, c.Documents) << arguments;
        // regex_match must cover the whole text, so the empty pattern of the OpenWindow cases
        // demands that nothing is printed.
        EXPECT_TRUE(std::regex_match(start.Text, std::regex(c.Text))) << arguments << " gave:\n"
                                                                      << start.Text;
    }
}

} // namespace
