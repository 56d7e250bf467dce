/*
 * Checks QuotedCommandLine by a round trip: its result is split again by the system's own parser
 * and must give the program and arguments it was built from. The cases gather what quoting can
 * break, such as spaces, quotes, backslashes before a quote or at the end, and empty text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

#include "Win32CommandLine.h"

namespace {

// What CommandLineToArgvW, the system's own reader, makes of `line`.
std::vector<std::wstring> ReadBack(const std::wstring& line) {
    int count = 0;
    wchar_t** split = ::CommandLineToArgvW(line.c_str(), &count);
    // Copies the strings, as the block that holds them is freed next.
    std::vector<std::wstring> arguments(split, split + count);
    ::LocalFree(split);
    return arguments;
}

TEST(Win32CommandLine, EveryArgumentComesBackAsItWasGiven) {
    const std::wstring program = L"C:\\Program Files\\مرورگر\\browser.exe";
    const std::vector<std::wstring> cases = {
        L"-nohome",
        L"http://www.kestrand.com/",
        L"",
        L"two words",
        L"tab\tand\nline",
        L"say \"hi\"",
        L"\"",
        L"ends with a backslash\\",
        L"C:\\folder\\",
        L"\\\\server\\share\\",
        L"backslashes\\\\\"before a quote",
        L"a\\\\b",
        L"نامه نوروز.trd",
    };
    for (const std::wstring& argument : cases) {
        const std::vector<std::wstring> read = ReadBack(QuotedCommandLine(program, {argument}));
        // An empty argument left unquoted would vanish and give 1; stopping here also keeps
        // read[1] in range.
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0], program);
        EXPECT_EQ(read[1], argument);
    }
    // All of them at once, in their order.
    std::vector<std::wstring> expected = {program};
    expected.insert(expected.end(), cases.begin(), cases.end());
    EXPECT_EQ(ReadBack(QuotedCommandLine(program, cases)), expected);
}

} // namespace
