// --update: only the documents whose output is missing or older than they are, or than the
// template, are converted.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The summary without the time the run took.
std::string Summary(const TProcessResult& run) {
    return run.Err.substr(0, run.Err.rfind(" in "));
}

TEST(Trd2HtmlUpdate, ConvertsOnlyWhatIsMissingOrOlder) {
    TTempDir dir;
    dir.Write("page.htm", TestTemplate);
    for (const char* name : {"a.trd", "b.trd", "c.trd"}) {
        dir.Write(name, MakeDocument(1));
    }
    const std::vector<std::string> args = {"--update", "-t", "page.htm", "a.trd", "b.trd", "c.trd"};
    const TProcessResult first = RunTrd2Html(args, dir.Path(""));
    EXPECT_EQ(Summary(first), "trd2html: 3 converted, 0 failed");

    // Nothing newer: nothing converted, the pages left as they are.
    const fs::file_time_type written = fs::last_write_time(dir.Path("a.html"));
    const TProcessResult again = RunTrd2Html(
        {"--update", "--report", "run.jsonl", "-t", "page.htm", "a.trd", "b.trd", "c.trd"},
        dir.Path(""));
    EXPECT_EQ(again.ExitStatus, 0);
    EXPECT_EQ(Summary(again), "trd2html: 0 converted, 0 failed, 3 up to date");
    EXPECT_EQ(fs::last_write_time(dir.Path("a.html")), written);
    const std::string page = std::to_string(fs::file_size(dir.Path("a.html")));
    const std::string document = std::to_string(MakeDocument(1).size());
    EXPECT_EQ(ReadFileBytes(dir.Path("run.jsonl"))
                  .substr(0, ReadFileBytes(dir.Path("run.jsonl")).find('\n')),
              "{\"document\": \"a.trd\", \"output\": \"a.html\", \"outcome\": \"UP_TO_DATE\", "
              "\"status\": null, \"cut_short\": false, \"detail\": \"\", \"input_bytes\": " +
                  document + ", \"output_bytes\": " + page + "}");

    // A document newer than its page, and a page gone.
    fs::last_write_time(dir.Path("b.trd"), written + std::chrono::seconds(2));
    fs::remove(dir.Path("c.html"));
    const TProcessResult changed = RunTrd2Html(args, dir.Path(""));
    EXPECT_EQ(Summary(changed), "trd2html: 2 converted, 0 failed, 1 up to date");
    EXPECT_EQ(fs::last_write_time(dir.Path("a.html")), written);
    EXPECT_TRUE(fs::exists(dir.Path("c.html")));

    // A template newer than every page converts them all.
    fs::last_write_time(dir.Path("page.htm"),
                        fs::file_time_type::clock::now() + std::chrono::seconds(10));
    EXPECT_EQ(Summary(RunTrd2Html(args, dir.Path(""))), "trd2html: 3 converted, 0 failed");
}

} // namespace
