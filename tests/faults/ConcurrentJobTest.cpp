// Two processes convert the same document into the same output at the same time. Whatever the
// order of their writes, a reader sees, and the folder keeps, one whole output: never a mix of
// the two, never a part of one, and no temporary file.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FaultFixture.h"

namespace {

// Large enough that each job writes for a while, small enough that a round stays quick.
constexpr int Paragraphs = 8000;
constexpr int Rounds = 4;

TEST(concurrent_jobs, same_document_leaves_one_whole_output) {
    const TFaultFolder folder(Paragraphs);
    const std::string numbered = folder.ExpectedOutput(true);
    const std::string plain = folder.ExpectedOutput(false);
    const auto isWhole = [&](const std::string& seen) { return seen == numbered || seen == plain; };

    int reads = 0;
    for (int round = 0; round < Rounds; ++round) {
        TRunningProgram withNumbers(
            {Trd2Html, "-q", "--font-size", "--numbers", "-t", folder.TemplatePath, folder.DocPath},
            {});
        TRunningProgram withoutNumbers({Trd2Html, "-q", "--font-size", "--no-numbers", "-t",
                                        folder.TemplatePath, folder.DocPath},
                                       {});
        // Read the output over and over while both jobs run.
        for (;;) {
            const bool bothFinished = withNumbers.Finished() & withoutNumbers.Finished();
            const std::string seen = ReadFileBytes(folder.OutPath);
            ++reads;
            ASSERT_TRUE(seen == TFaultFolder::PreviousOutput || isWhole(seen))
                << "round " << round << ": a reader saw " << seen.size() << " bytes";
            if (bothFinished) {
                break;
            }
        }
        EXPECT_EQ(withNumbers.Wait().ExitCode, 0);
        EXPECT_EQ(withoutNumbers.Wait().ExitCode, 0);
        EXPECT_TRUE(isWhole(ReadFileBytes(folder.OutPath))) << "round " << round;
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"doc.html", "doc.trd", "page.htm"}));
    }
    RecordProperty("reads", reads);
}

} // namespace
