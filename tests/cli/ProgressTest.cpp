// The progress bar and the summary, as a person at a terminal sees them.
#include "CliTestSupport.h"
#include "EngineTestSupport.h"
#include "ProgressReport.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr std::string_view EraseLine = "\r\x1B[K";

class Trd2HtmlProgress : public testing::Test {
protected:
    void SetUp() override {
        Dir.Write("a.trd", MakeDocument(1));
        Dir.Write("b.trd", MakeDocument(2));
        Dir.Write("broken.trd", "not a document");
    }

    TTempDir Dir;
};

TEST_F(Trd2HtmlProgress, BarIsErasedBeforeEachMessageOnATerminal) {
    const TProcessResult run =
        RunTrd2HtmlOnTerminal({"-j", "1", "a.trd", "broken.trd", "b.trd"}, Dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 1);
    // The bar starts empty and is drawn over itself with carriage returns.
    EXPECT_EQ(run.Out.rfind("\r[..............................] 0/3", 0), 0u) << run.Out;
    // Messages start on a clean line, and the bar is gone when the summary comes.
    const std::string error = "trd2html: broken.trd: Input file is not Tovarel file!\r\n";
    EXPECT_NE(run.Out.find(std::string(EraseLine) + error), std::string::npos) << run.Out;
    const std::string summaryStart = std::string(EraseLine) + "trd2html: 2 converted, 1 failed in ";
    const std::size_t summary = run.Out.rfind(summaryStart);
    ASSERT_NE(summary, std::string::npos) << run.Out;
    EXPECT_EQ(run.Out.find('\n', summary), run.Out.size() - 1) << run.Out;
}

TEST_F(Trd2HtmlProgress, OneDocumentGetsNoBar) {
    const TProcessResult run = RunTrd2HtmlOnTerminal({"a.trd"}, Dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Out.rfind("trd2html: 1 converted, 0 failed in ", 0), 0u) << run.Out;
    EXPECT_EQ(run.Out.find('['), std::string::npos) << run.Out;
}

TEST_F(Trd2HtmlProgress, QuietLeavesOnlyTheFailures) {
    const TProcessResult onTerminal =
        RunTrd2HtmlOnTerminal({"-q", "a.trd", "broken.trd", "b.trd"}, Dir.Path(""));
    EXPECT_EQ(onTerminal.ExitStatus, 1);
    EXPECT_EQ(onTerminal.Out, "trd2html: broken.trd: Input file is not Tovarel file!\r\n");

    const TProcessResult allConverted = RunTrd2Html({"--quiet", "a.trd", "b.trd"}, Dir.Path(""));
    EXPECT_EQ(allConverted.ExitStatus, 0);
    EXPECT_EQ(allConverted.Err, "");
}

// Without a terminal (a pipe, a log file) there is no bar, only the summary.
TEST_F(Trd2HtmlProgress, NoBarWithoutATerminal) {
    const TProcessResult run = RunTrd2Html({"a.trd", "b.trd"}, Dir.Path(""));

    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Err.rfind("trd2html: 2 converted, 0 failed in ", 0), 0u) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
    EXPECT_EQ(run.Err.find('\r'), std::string::npos) << run.Err;
}

// A Windows console shows "\033[K" as text: there each drawing of the bar is erased by spaces
// over it, and a message or the end starts on the cleared line.
TEST(Trd2HtmlProgressBar, IsErasedBySpacesWhereEscapeCodesWouldShow) {
    TTempDir dir;
    const std::string path = dir.Path("stderr");
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    {
        TProgressReport report(out, 2, true, TLineErasing::Spaces, false);
        parsetta::TDocumentTask task;
        task.Document = "broken.trd";
        parsetta::TDocumentResult failed;
        failed.Job.Outcome = parsetta::TOutcome::NotTovarel;
        report.DocumentDone(0, task, failed);
        report.Finish();
    }
    std::fclose(out);

    const std::string first = "[..............................] 0/2";
    const std::string second = "[###############...............] 1/2 (1 failed)";
    EXPECT_EQ(ReadFileBytes(path), "\r" + first + "\r" + std::string(first.size(), ' ') + "\r" +
                                       "trd2html: broken.trd: Input file is not Tovarel file!\n" +
                                       "\r" + second + "\r" + std::string(second.size(), ' ') +
                                       "\r");
}

} // namespace
