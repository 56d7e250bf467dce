// The file layer on Windows, under Wine: pages replaced through a delete-on-close temporary
// (which a killed writer leaves nowhere), Persian and long paths, devices, another spelling of an
// input's name, and folders that take one letter case for the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "FileLayer.h"
#include "TrdBuilder.h"
#include <parsetta/Core.h>
#include <parsetta/Files.h>
#include <parsetta/Utf8Path.h>

#include <windows.h>

namespace {

namespace fs = std::filesystem;
using parsetta::TOutcome;

constexpr std::string_view Template = "<html>\r\n<!- farsi ->\r\n</html>\r\n";

std::string Letter() {
    return TrdBuilder()
        .Markers()
        .Font(700, TrdStyle::Bold)
        .HeaderEnd()
        .Farsi("سلام ")
        .FontCode(3)
        .Digits("12")
        .EndParagraph()
        .End()
        .TakeBytes();
}

// The byte core's page of `document` with the engine's default options, as the jobs below.
std::string InMemory(std::string_view document) {
    std::string page;
    parsetta::ConvertBytes(document, Template, {}, [&page](std::string_view bytes) {
        page += bytes;
        return true;
    });
    return page;
}

parsetta::TFileJob JobIn(const TTempDir& dir, const std::string& document,
                         const std::string& output) {
    return {dir.Write(document, Letter()), dir.Write("page.htm", Template), std::nullopt,
            dir.Path(output)};
}

// Every name in the folder's tree, in UTF-8, so that a leftover shows under any name.
std::vector<std::string> TreeOf(const TTempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(parsetta::Utf8Path(dir.Path("")))) {
        names.push_back(parsetta::Utf8String(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WindowsFiles, APageHasTheEnginesBytesAndNoTemporaryIsLeft) {
    const TTempDir dir;
    const parsetta::TFileJob job = JobIn(dir, "letter.trd", "letter.html");
    ASSERT_EQ(parsetta::ConvertFile(job, {}).Outcome, TOutcome::Done);
    EXPECT_EQ(ReadFileBytes(job.Output), InMemory(Letter()));
    // The earlier page is replaced in place.
    dir.Write("letter.html", "earlier");
    ASSERT_EQ(parsetta::ConvertFile(job, {}).Outcome, TOutcome::Done);
    EXPECT_EQ(ReadFileBytes(job.Output), InMemory(Letter()));
    EXPECT_EQ(TreeOf(dir), (std::vector<std::string>{"letter.html", "letter.trd", "page.htm"}));
}

TEST(WindowsFiles, AFailedJobLeavesTheEarlierPageAsItWas) {
    const TTempDir dir;
    parsetta::TFileJob job = JobIn(dir, "letter.trd", "letter.html");
    dir.Write("letter.html", "earlier");
    job.Template = dir.Write("page.htm", "no marker");
    EXPECT_EQ(parsetta::ConvertFile(job, {}).Outcome, TOutcome::NoMarker);
    EXPECT_EQ(ReadFileBytes(job.Output), "earlier");
    EXPECT_EQ(TreeOf(dir), (std::vector<std::string>{"letter.html", "letter.trd", "page.htm"}));
}

TEST(WindowsFiles, PersianAndLongPathsAreTheirOwnNames) {
    const TTempDir dir;
    const std::string persian = "نامه‌ها/سال ۱۳۷۰/";
    std::string deep = "folder/";
    while (deep.size() < 300) {
        deep += "a-folder-whose-name-is-long/";
    }
    for (const std::string& folder : {persian, deep}) {
        fs::create_directories(parsetta::Utf8Path(dir.Path(folder)));
        const parsetta::TFileJob job = JobIn(dir, folder + "نوروز.trd", folder + "نوروز.html");
        ASSERT_EQ(parsetta::ConvertFile(job, {}).Outcome, TOutcome::Done) << folder;
        EXPECT_EQ(ReadFileBytes(job.Output), InMemory(Letter())) << folder;
        EXPECT_TRUE(fs::exists(parsetta::Utf8Path(job.Output))) << folder;
    }
}

TEST(WindowsFiles, DevicesAreWrittenIntoAndNeverReplaced) {
    const TTempDir dir;
    for (const char* device : {"NUL", "nul", "NUL.html", "CON"}) {
        EXPECT_TRUE(parsetta::IsDeviceOrPipe(device)) << device;
    }
    for (const char* file : {"null.html", "CONTENTS", "letter.html"}) {
        EXPECT_FALSE(parsetta::IsDeviceOrPipe(dir.Path(file))) << file;
    }
    parsetta::TFileJob job = JobIn(dir, "letter.trd", "unused");
    job.Output = "NUL";
    EXPECT_EQ(parsetta::ConvertFileToDevice(job, {}).Outcome, TOutcome::Done);
    const parsetta::TFileResult replaced = parsetta::ConvertFile(job, {});
    EXPECT_EQ(replaced.Outcome, TOutcome::OutOpenFailed);
    EXPECT_EQ(replaced.Detail, "not a regular file");
}

TEST(WindowsFiles, AnotherSpellingOfAnInputIsThatInput) {
    const TTempDir dir;
    parsetta::TFileJob job = JobIn(dir, "letter.trd", "LETTER.TRD");
    EXPECT_EQ(parsetta::ConvertFile(job, {}).Outcome, TOutcome::ReplacesInput);
    job.Output = dir.Path("PAGE.HTM");
    EXPECT_EQ(parsetta::ConvertFile(job, {}).Outcome, TOutcome::ReplacesInput);
    EXPECT_EQ(ReadFileBytes(job.Template), Template);
}

TEST(WindowsFiles, AFolderIsNeitherReadNorReplaced) {
    const TTempDir dir;
    fs::create_directory(parsetta::Utf8Path(dir.Path("letter.html")));
    parsetta::TFileJob job = JobIn(dir, "letter.trd", "letter.html");
    const parsetta::TFileResult result = parsetta::ConvertFile(job, {});
    EXPECT_EQ(result.Outcome, TOutcome::OutOpenFailed);
    EXPECT_EQ(result.Detail, "not a regular file");
    job.Document = dir.Path("letter.html");
    job.Output = dir.Path("other.html");
    EXPECT_EQ(parsetta::ConvertFile(job, {}).Outcome, TOutcome::TrdOpenFailed);
}

TEST(WindowsFiles, TheFoldersOfWindowsTakeOneCaseForTheOther) {
    const TTempDir dir;
    EXPECT_TRUE(parsetta::FolderIgnoresCase(dir.Path("")));
    EXPECT_EQ(TreeOf(dir), std::vector<std::string>{});
    EXPECT_FALSE(parsetta::FolderIgnoresCase(dir.Path("missing")));
}

// The process dies as a killed one does, with no code of its own run: its handles are closed by
// the system, and the temporary page, deleted on close, goes with them. The child runs this
// test again from its start (GoogleTest's death tests on Windows), so it takes the parent's
// page from the environment instead of making a folder of its own.
TEST(WindowsFiles, AKilledWriterLeavesNoTemporaryPage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* TargetVariable = "PARSETTA_KILLED_WRITERS_PAGE";
    const char* inherited = std::getenv(TargetVariable);
    std::optional<TTempDir> dir;
    std::string target;
    if (inherited != nullptr) {
        target = inherited;
    } else {
        dir.emplace();
        target = dir->Write("letter.html", "earlier");
        ::SetEnvironmentVariableA(TargetVariable, target.c_str());
    }
    EXPECT_EXIT(
        {
            parsetta::files::TAtomicFile page(target);
            if (page.IsOpen() && page.Write(std::string(1 << 20, 'x')) && page.Flush()) {
                ::TerminateProcess(::GetCurrentProcess(), 3);
            }
            std::exit(1);
        },
        testing::ExitedWithCode(3), "");
    ::SetEnvironmentVariableA(TargetVariable, nullptr);
    EXPECT_EQ(TreeOf(*dir), std::vector<std::string>{"letter.html"});
    EXPECT_EQ(ReadFileBytes(target), "earlier");
}

TEST(WindowsFiles, AGroupCommitsItsPagesEachFlushedOnItsOwn) {
    const TTempDir dir;
    parsetta::TOutputGroup group;
    for (const char* name : {"one", "two", "سه"}) {
        group.Add(JobIn(dir, std::string(name) + ".trd", std::string(name) + ".html"), {});
    }
    for (const parsetta::TFileResult& result : group.Commit()) {
        EXPECT_EQ(result.Outcome, TOutcome::Done);
        EXPECT_EQ(result.FolderFlushError, 0);
    }
    EXPECT_EQ(ReadFileBytes(dir.Path("سه.html")), InMemory(Letter()));
    EXPECT_EQ(TreeOf(dir).size(), 7u);
}

} // namespace
