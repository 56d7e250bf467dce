// The batch on Windows, under Wine: a tree with Persian names and one deeper than MAX_PATH
// walked and mirrored, and two outputs that differ only in letter case taken as one file (Wine's
// folders, like NTFS's, take one case for the other).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "TrdBuilder.h"
#include <parsetta/Batch.h>
#include <parsetta/BuiltInPage.h>
#include <parsetta/Core.h>
#include <parsetta/Utf8Path.h>

namespace {

namespace fs = std::filesystem;

std::string Letter(std::string_view words) {
    return TrdBuilder().Markers().HeaderEnd().Farsi(words).EndParagraph().End().TakeBytes();
}

std::string PageOf(std::string_view document) {
    std::string page;
    parsetta::ConvertBytes(document, parsetta::BuiltInPage(), {}, [&page](std::string_view bytes) {
        page += bytes;
        return true;
    });
    return page;
}

void MakeDocument(const TTempDir& dir, const std::string& path, std::string_view words) {
    fs::create_directories(parsetta::Utf8Path(dir.Path(path)).parent_path());
    dir.Write(path, Letter(words));
}

// Runs the planned batch, and gives the results in the
// order of the plan.
std::vector<parsetta::TDocumentResult> RunPlanned(const parsetta::TBatchPlan& plan,
                                                  const parsetta::TBatchOptions& options) {
    std::vector<parsetta::TDocumentResult> results(plan.Tasks.size());
    parsetta::RunBatch(
        plan.Tasks, options,
        [&results](std::size_t index, const parsetta::TDocumentTask&,
                   const parsetta::TDocumentResult& result) { results[index] = result; });
    return results;
}

TEST(WindowsBatch, APersianTreeAndADeepOneAreWalkedAndMirrored) {
    const TTempDir dir;
    std::string deep = "archive/deep/";
    while (deep.size() < 300) {
        deep += "a-folder-whose-name-is-long/";
    }
    const std::vector<std::pair<std::string, std::string>> documents = {
        {"archive/نامه‌ها/۱۳۷۰/نوروز.trd", "نوروز"},
        {"archive/نامه‌ها/۱۳۷۰/SECOND.TRD", "دوم"},
        {"archive/top.trd", "بالا"},
        {deep + "deep.trd", "ژرف"},
    };
    for (const auto& [path, words] : documents) {
        MakeDocument(dir, path, words);
    }
    dir.Write("archive/notes.txt", "not a document");
    parsetta::TBatchOptions options;
    options.OutputDir = dir.Path("html");
    options.Jobs = 2;
    const parsetta::TBatchPlan plan = parsetta::PlanBatch({dir.Path("archive")}, options);
    ASSERT_TRUE(plan.FolderProblems.empty());
    ASSERT_EQ(plan.Tasks.size(), documents.size());
    for (const parsetta::TDocumentResult& result : RunPlanned(plan, options)) {
        EXPECT_TRUE(result.Converted()) << result.Detail;
    }
    for (const auto& [path, words] : documents) {
        std::string page = path.substr(std::string("archive/").size());
        page = "html/" + page.substr(0, page.rfind('.')) + ".html";
        EXPECT_EQ(ReadFileBytes(dir.Path(page)), PageOf(Letter(words))) << page;
    }
}

// A folder is often typed, or completed by the shell, with its separator at the end: its tree is
// walked all the same, its subfolders too.
TEST(WindowsBatch, AFolderNamedWithItsSeparatorAtTheEndIsWalked) {
    const TTempDir dir;
    MakeDocument(dir, "archive/top.trd", "بالا");
    MakeDocument(dir, "archive/sub/inner.trd", "درون");
    for (const std::string separator : {"/", "\\"}) {
        const parsetta::TBatchPlan plan =
            parsetta::PlanBatch({dir.Path("archive") + separator}, parsetta::TBatchOptions{});
        EXPECT_TRUE(plan.FolderProblems.empty()) << separator;
        EXPECT_EQ(plan.Tasks.size(), 2u) << separator;
    }
}

// As two identical names are: the second document is refused, and the first one's page is
// written, whether the names differ in the file's name or in a folder of the mirrored trees.
TEST(WindowsBatch, OutputsThatDifferOnlyInCaseAreOneFile) {
    const struct {
        const char* Name;
        std::vector<std::string> Documents;
        std::vector<std::string> Arguments;
        const char* FirstPage;
    } cases[] = {
        {"the file's name",
         {"one/letter.trd", "two/LETTER.trd"},
         {"one/letter.trd", "two/LETTER.trd"},
         "html/letter.html"},
        {"a folder of the trees",
         {"one/Letters/a.trd", "two/letters/a.trd"},
         {"one", "two"},
         "html/Letters/a.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempDir dir;
        MakeDocument(dir, c.Documents[0], "یک");
        MakeDocument(dir, c.Documents[1], "دو");
        std::vector<std::string> arguments;
        for (const std::string& argument : c.Arguments) {
            arguments.push_back(dir.Path(argument));
        }
        parsetta::TBatchOptions options;
        options.OutputDir = dir.Path("html");
        const parsetta::TBatchPlan plan = parsetta::PlanBatch(arguments, options);
        ASSERT_EQ(plan.Tasks.size(), 2u);
        EXPECT_TRUE(plan.Tasks[0].ConflictsWith.empty());
        EXPECT_EQ(plan.Tasks[1].ConflictsWith, plan.Tasks[0].Document);
        const std::vector<parsetta::TDocumentResult> results = RunPlanned(plan, options);
        EXPECT_TRUE(results[0].Converted());
        EXPECT_FALSE(results[1].Converted());
        EXPECT_EQ(ReadFileBytes(dir.Path(c.FirstPage)), PageOf(Letter("یک")));
    }
}

} // namespace
