// Text for a person on Windows, away from a console: a file gets the UTF-8 bytes with CR LF line
// ends, and only a console is a terminal. The C library's _isatty takes NUL for one too, so a
// document written there with `-o -` was refused as "onto the terminal".
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "TerminalText.h"

#include <cstdio>

namespace {

TEST(WindowsTerminalText, AFileGetsTheUtf8BytesWithCrLfLineEnds) {
    TTempDir dir;
    const std::string path = dir.Path("messages.txt");
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    WriteText(file, "trd2html: نامه.trd: Failed to open TRD-file! (no such file)\n\r[#.] 1/2");
    std::fclose(file);

    EXPECT_EQ(ReadFileBytes(path),
              "trd2html: نامه.trd: Failed to open TRD-file! (no such file)\r\n\r[#.] 1/2");
}

TEST(WindowsTerminalText, OnlyAConsoleIsATerminal) {
    TTempDir dir;
    for (const std::string& name : {std::string("NUL"), dir.Path("log.txt")}) {
        std::FILE* stream = std::fopen(name.c_str(), "w");
        ASSERT_NE(stream, nullptr) << name;
        EXPECT_FALSE(IsTerminal(stream)) << name;
        std::fclose(stream);
    }
}

} // namespace
