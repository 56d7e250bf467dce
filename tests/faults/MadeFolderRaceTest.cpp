// Another program puts something at a page's name, in an output folder that the batch made,
// while the batch runs. Such a folder held nothing when it was made, so its pages' names are not
// looked up before they are written: what appeared is met when the page is put in place. A file
// or a link there is replaced by the page, whole, and nothing is written through the link; a
// folder is never replaced, and its document is reported.
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "FaultFixture.h"
#include "PreloadRun.h"

namespace {

namespace fs = std::filesystem;

struct TRacer {
    const char* Name;
    // Puts something at `page`; `dir` holds the batch.
    std::function<void(const TTempDir& dir, const std::string& page)> Put;
    bool PageReplacesIt;
};

void PrintTo(const TRacer& racer, std::ostream* out) {
    *out << racer.Name;
}

const TRacer Racers[] = {
    {"a_file",
     [](const TTempDir& dir, const std::string& page) {
         dir.Write("out/b.html", "another program's");
         fs::permissions(page, fs::perms::owner_read | fs::perms::owner_write,
                         fs::perm_options::replace);
     },
     true},
    {"a_link",
     [](const TTempDir& dir, const std::string& page) {
         fs::create_symlink(dir.Path("away/kept.txt"), page);
     },
     true},
    {"a_folder",
     [](const TTempDir& dir, const std::string& page) {
         fs::create_directory(page);
         dir.Write("out/b.html/inside.txt", "another program's");
     },
     false},
};

class made_folder_race : public testing::TestWithParam<TRacer> {
protected:
    void SetUp() override {
        if (const std::string reason = FaultInjectionUnavailable(); !reason.empty()) {
            GTEST_SKIP() << reason;
        }
    }
};

TEST_P(made_folder_race, what_appeared_is_replaced_whole_or_kept) {
    const TRacer& racer = GetParam();
    const TTempDir dir;
    const std::string first = dir.Write("a.trd", NumberedDocument(2));
    const std::string second = dir.Write("b.trd", NumberedDocument(3));
    fs::create_directory(dir.Path("away"));
    dir.Write("away/kept.txt", "not ours to replace");
    ASSERT_EQ(RunProgram({Trd2Html, "-q", "-d", dir.Path("reference"), second}).ExitCode, 0);

    // The first page's temporary file waits, once "out" is made: the other program acts then,
    // before the second page is written.
    const std::string log = dir.Path("fault.log");
    TRunningProgram run(
        UnderPreload("tmpfile,times=1,hold=1000", log,
                     {Trd2Html, "-q", "-j", "1", "-d", dir.Path("out"), first, second}),
        {});
    ASSERT_TRUE(WaitForLogLine(run, log, "hold tmpfile"));
    const std::string page = dir.Path("out/b.html");
    racer.Put(dir, page);
    const TProgramResult result = run.Wait();

    EXPECT_TRUE(fs::is_regular_file(dir.Path("out/a.html")));
    EXPECT_EQ(ReadFileBytes(dir.Path("away/kept.txt")), "not ours to replace");
    if (racer.PageReplacesIt) {
        EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
        EXPECT_EQ(result.StandardError, "");
        EXPECT_EQ(fs::symlink_status(page).type(), fs::file_type::regular);
        EXPECT_EQ(ReadFileBytes(page), ReadFileBytes(dir.Path("reference/b.html")));
    } else {
        EXPECT_EQ(result.ExitCode, 1);
        EXPECT_EQ(result.StandardError, "trd2html: " + second +
                                            ": Failed to write OUT-file! (cannot rename into "
                                            "place: Is a directory)\n");
        EXPECT_EQ(ReadFileBytes(page + "/inside.txt"), "another program's");
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path("out"))) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".parsetta-")) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(, made_folder_race, testing::ValuesIn(Racers),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
