// What trd2html says about a document: always one line that names it, whatever the name holds.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/BuiltInPage.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

namespace {

// The lines of `text`, each without its line end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

namespace fs = std::filesystem;

// The last paragraph has neither its end pair nor the end byte after it.
std::string CutShortDocument() {
    return TrdBuilder()
        .Header()
        .Farsi("سلام")
        .EndParagraph()
        .Farsi("پایان بی‌پایان")
        .TakeBytes();
}

TEST(Trd2HtmlMessages, CutShortDocumentIsConvertedWithAWarningEvenWhenQuiet) {
    TTempDir dir;
    const std::string document = CutShortDocument();
    dir.Write("cut.trd", document);
    dir.Write("whole.trd", MakeDocument(1));
    const std::string warning = "trd2html: warning: cut.trd: the document was cut short; its last "
                                "paragraph ends where the file ends\n";

    const TProcessResult run = RunTrd2Html({"-j", "1", "cut.trd", "whole.trd"}, dir.Path(""));
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Err.rfind(warning + "trd2html: 2 converted (1 cut short), 0 failed in ", 0), 0u)
        << run.Err;
    EXPECT_EQ(ReadFileBytes(dir.Path("cut.html")),
              EngineOutput(document, parsetta::BuiltInPage(), {}));

    const TProcessResult quiet = RunTrd2Html({"-q", "cut.trd", "whole.trd"}, dir.Path(""));
    EXPECT_EQ(quiet.ExitStatus, 0);
    EXPECT_EQ(quiet.Err, warning);
}

// A line break, an escape sequence or DEL in a name would split the message or drive the terminal;
// such names are shown escaped as `ls --quoting-style=escape` shows them.
TEST(Trd2HtmlMessages, ControlCharactersInNamesAreEscaped) {
    TTempDir dir;
    dir.Write("two\nlines.trd", "not a document");
    dir.Write("a.trd", MakeDocument(1));
    fs::create_directories(dir.Path("x"));
    dir.Write("x/a.trd", MakeDocument(2));
    dir.Write("back\\slash.trd", CutShortDocument());
    dir.Write("page.htm", TestTemplate);

    const TProcessResult run = RunTrd2Html({"-q", "-j", "1", "-t", "page.htm", "-d", "out\x1B[2J",
                                            "two\nlines.trd", "missing\x1B]0;title\a.trd",
                                            "gone\x7F.trd", "a.trd", "x/a.trd", "back\\slash.trd"},
                                           dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_THAT(
        Lines(run.Err),
        testing::ElementsAre(
            "trd2html: two\\nlines.trd: Input file is not Tovarel file!",
            "trd2html: missing\\033]0;title\\a.trd: Failed to open TRD-file! (no such file)",
            "trd2html: gone\\177.trd: Failed to open TRD-file! (no such file)",
            "trd2html: x/a.trd: out\\033[2J/a.html is already the output of a.trd",
            "trd2html: warning: back\\\\slash.trd: the document was cut short; its "
            "last paragraph ends where the file ends"));

    const TProcessResult badDir = RunTrd2Html({"-d", "page.htm/\x1B", "a.trd"}, dir.Path(""));
    EXPECT_EQ(badDir.Err.rfind("trd2html: cannot create output folder page.htm/\\033: ", 0), 0u)
        << badDir.Err;
}

// Some terminals obey the C1 controls as they obey ESC: CSI is the byte 0x9B, or U+009B in
// UTF-8 (C2 9B). Both are escaped byte by byte; 0x9B inside another UTF-8 letter is not.
TEST(Trd2HtmlMessages, C1ControlsInNamesAreEscaped) {
    TTempDir dir;
    const TProcessResult run = RunTrd2Html({"-q", "-j", "1",
                                            "raw\x9B"
                                            "2J.trd",
                                            "utf8\xC2\x9B"
                                            "2J.trd",
                                            "\xDA\x9B.trd", "\xC2.trd"},
                                           dir.Path(""));
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_THAT(Lines(run.Err),
                testing::ElementsAre(
                    "trd2html: raw\\2332J.trd: Failed to open TRD-file! (no such file)",
                    "trd2html: utf8\\302\\2332J.trd: Failed to open TRD-file! (no such file)",
                    "trd2html: \xDA\x9B.trd: Failed to open TRD-file! (no such file)",
                    "trd2html: \xC2.trd: Failed to open TRD-file! (no such file)"));
}

// The values that the command line refuses are quoted in the message: escaped as names are.
TEST(Trd2HtmlMessages, RefusedValuesAreEscaped) {
    struct TCase {
        std::vector<std::string> Args;
        const char* Shown;
    };
    const TCase cases[] = {
        {{"--to", "pdf\x1B[2J", "a.trd"}, "pdf\\033[2J"},
        {{"-j", "4\n5", "a.trd"}, "4\\n5"},
        {{"--colour\x9B"
          "1m",
          "a.trd"},
         "--colour\\2331m"},
        {{"-t", "page\xC2\x9B.htm", "a.trd"}, "page\\302\\233.htm"},
    };
    TTempDir dir;
    for (const TCase& c : cases) {
        const TProcessResult run = RunTrd2Html(c.Args, dir.Path(""));
        EXPECT_EQ(run.ExitStatus, 2);
        EXPECT_NE(run.Err.find(c.Shown), std::string::npos) << run.Err;
        // Two lines: the refusal, then where to find help; no other control byte.
        EXPECT_THAT(Lines(run.Err), testing::SizeIs(2)) << run.Err;
        for (const char byte : run.Err) {
            const auto value = static_cast<unsigned char>(byte);
            EXPECT_TRUE(value == '\n' || (value >= 0x20 && value != 0x7F && value < 0x80))
                << run.Err;
        }
    }
}

} // namespace
