// A folder of a tree swapped for a link to another folder while trd2html converts the tree, at
// each moment the run looks the folder up: while the tree is walked, before the document is
// read, before its page is created, and before the page is put in place. The swap is made by
// the preload library at that very open, so each moment is hit every time. Whatever the moment,
// nothing is read from or written into the folder the link leads to, nor into the folder that
// was moved away, and the document is reported with the reason.
#include <filesystem>
#include <gtest/gtest.h>

#include "FaultFixture.h"
#include "PreloadRun.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view NowALink = "the folder changed during the run (now a link)";

struct TSwapCase {
    const char* Name;
    // Opens of the folder "sub" that go through before the swap.
    int OpensBefore;
    // Whether the tree holds a document beside "sub" (a batch group) or only the one in it.
    bool Batch;
    // What the line after "trd2html: " says.
    std::string Line;
};

void PrintTo(const TSwapCase& swap, std::ostream* out) {
    *out << swap.Name;
}

class folder_swap : public testing::TestWithParam<TSwapCase> {
protected:
    void SetUp() override {
        if (const std::string reason = FaultInjectionUnavailable(); !reason.empty()) {
            GTEST_SKIP() << reason;
        }
    }
};

TEST_P(folder_swap, nothing_goes_through_the_link) {
    const TSwapCase& swap = GetParam();
    const TTempDir dir;
    fs::create_directories(dir.Path("tree/sub"));
    fs::create_directories(dir.Path("away"));
    if (swap.Batch) {
        dir.Write("tree/a.trd", NumberedDocument(2));
    }
    dir.Write("tree/sub/b.trd", NumberedDocument(3));
    // The folder the link leads to: a document of the same name, and a page of its own.
    dir.Write("away/b.trd", NumberedDocument(4));
    dir.Write("away/b.html", "not ours to replace");

    const std::string log = dir.Path("fault.log");
    const std::string rules =
        "folder,name=sub,after=" + std::to_string(swap.OpensBefore) + ",times=1,swap=../away";
    const TProgramResult result =
        RunProgram(UnderPreload(rules, log, {Trd2Html, "-q", "-j", "1", dir.Path("tree")}));

    EXPECT_EQ(CountLogLines(log, "swap " + std::string("sub")), 1u);
    EXPECT_EQ(result.ExitCode, 1);
    const std::string named = swap.Line.find(": Failed") != std::string::npos
                                  ? dir.Path("tree/sub/b.trd")
                                  : dir.Path("tree/sub");
    EXPECT_EQ(result.StandardError, "trd2html: " + named + swap.Line + "\n");
    EXPECT_EQ(ReadFileBytes(dir.Path("away/b.html")), "not ours to replace");
    std::vector<std::string> away;
    for (const auto& entry : fs::directory_iterator(dir.Path("away"))) {
        away.push_back(entry.path().filename().string());
    }
    std::sort(away.begin(), away.end());
    EXPECT_EQ(away, (std::vector<std::string>{"b.html", "b.trd"}));
    EXPECT_FALSE(fs::exists(dir.Path("tree/sub.moved/b.html")));
    // The document beside the folder is converted all the same.
    EXPECT_EQ(fs::exists(dir.Path("tree/a.html")), swap.Batch);
}

INSTANTIATE_TEST_SUITE_P(
    All, folder_swap,
    testing::Values(TSwapCase{"while_the_tree_is_walked", 0, true, ": " + std::string(NowALink)},
                    TSwapCase{"before_the_document_is_read", 2, true,
                              ": Failed to open TRD-file! (" + std::string(NowALink) + ")"},
                    TSwapCase{"before_the_page_is_created", 3, false,
                              ": Failed to open OUT-file! (" + std::string(NowALink) + ")"},
                    TSwapCase{"before_the_page_of_one_document_is_put_in_place", 4, false,
                              ": Failed to open OUT-file! (" + std::string(NowALink) + ")"},
                    TSwapCase{"before_the_pages_of_a_group_are_put_in_place", 4, true,
                              ": Failed to open OUT-file! (" + std::string(NowALink) + ")"}),
    [](const testing::TestParamInfo<TSwapCase>& info) { return info.param.Name; });

} // namespace
