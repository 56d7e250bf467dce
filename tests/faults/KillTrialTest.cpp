// A batch killed with SIGKILL at random moments: every page is absent, its earlier bytes, or
// the complete page of a reference conversion, and the next run leaves no temporary file.
// Every other trial is aimed: the preload library holds a randomly chosen link of a page into
// place, and the kill lands there, inside a group commit. The preload's log tells where every
// kill landed, and the trials must have killed some runs after a page was in place and some
// inside a group commit, so that a run whose kills all missed does not pass.
//
// CI runs a few trials; for the long run (figures in tests/faults/README.md):
//     PARSETTA_KILL_TRIALS=60 build/release/tests/faults/fault_test --gtest_filter='kill_trials.*'
// The result line prints the seed; PARSETTA_KILL_SEED=SEED replays the same trials.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <thread>

#include "ChildProcess.h"
#include "FaultFixture.h"
#include "PreloadRun.h"

namespace {

namespace fs = std::filesystem;

// More pages than one worker's group holds, so that kills fall before, between and during
// group commits.
constexpr int DocumentCount = 700;
constexpr int DefaultTrials = 3;

int TrialCount() {
    const char* value = std::getenv("PARSETTA_KILL_TRIALS");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : DefaultTrials;
}

std::uint64_t Seed() {
    const char* value = std::getenv("PARSETTA_KILL_SEED");
    return value != nullptr ? std::strtoull(value, nullptr, 10) : std::random_device{}();
}

// Longer than any run: a held step waits for its kill.
constexpr int HoldMilliseconds = 60000;

std::optional<std::string> ReadIfThere(const std::string& path) {
    if (!fs::exists(path)) {
        return std::nullopt;
    }
    return ReadFileBytes(path);
}

std::size_t CountTemporaries(const TTempDir& dir) {
    std::size_t count = 0;
    for (const std::string& name : dir.Names()) {
        count += name.starts_with(".parsetta-") ? 1 : 0;
    }
    return count;
}

struct TFigures {
    int Trials = 0;
    std::size_t PagesChecked = 0;
    std::size_t BadPages = 0;
    // Pages found complete and new, found as they were before the run.
    std::size_t NewPages = 0;
    std::size_t EarlierPages = 0;
    std::size_t TemporariesAfterKills = 0;
    std::size_t TemporariesAfterNextRun = 0;
    // Kills that fell after a page was put in place, and inside a group commit (its file
    // system's flush begun, its folder's flush not yet done).
    int KillsAfterFirstPage = 0;
    int KillsInsideCommit = 0;
};

TEST(kill_trials, killed_batches_leave_whole_pages_and_no_temporary) {
    if (const std::string reason = FaultInjectionUnavailable(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    const TTempDir documents;
    documents.Write("page.htm", "<html>\r\n<!- farsi ->\r\n</html>\r\n");
    std::vector<std::string> command = {Trd2Html, "-q", "-j", "2", "-t", documents.Path("page.htm"),
                                        "-d"};
    const std::size_t outputArgument = command.size();
    command.push_back("");
    for (int i = 0; i < DocumentCount; ++i) {
        command.push_back(
            documents.Write("d" + std::to_string(i) + ".trd", NumberedDocument(1 + i % 60)));
    }
    const auto pageName = [](int i) { return "d" + std::to_string(i) + ".html"; };

    // The reference: one document at a time, each page flushed on its own.
    const TTempDir reference;
    std::vector<std::string> serial = command;
    serial[3] = "1";
    serial[outputArgument] = reference.Path("");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram(serial).ExitCode, 0);
    const auto runTime = std::chrono::steady_clock::now() - start;
    std::vector<std::string> expected;
    for (int i = 0; i < DocumentCount; ++i) {
        expected.push_back(ReadFileBytes(reference.Path(pageName(i))));
    }

    const TTempDir output;
    command[outputArgument] = output.Path("");
    const std::uint64_t seed = Seed();
    SCOPED_TRACE("PARSETTA_KILL_SEED=" + std::to_string(seed));
    std::mt19937_64 random{seed};
    const std::string log = documents.Path("steps.log");
    TFigures figures;
    for (int trial = 0; trial < TrialCount(); ++trial) {
        // Each page starts absent, with earlier bytes, or as an earlier trial left it.
        std::vector<std::optional<std::string>> before(DocumentCount);
        for (int i = 0; i < DocumentCount; ++i) {
            const std::string page = output.Path(pageName(i));
            switch (random() % 3) {
            case 0:
                fs::remove(page);
                break;
            case 1:
                output.Write(pageName(i), "earlier bytes of page " + std::to_string(i));
                break;
            default:
                break;
            }
            before[i] = ReadIfThere(page);
        }
        fs::remove(log);
        const bool aimed = trial % 2 == 1;
        // Aimed: the link of page `held` + 1 (each page is linked at least once) waits for the
        // kill; one page at least is in place by then.
        const auto held = 1 + random() % (DocumentCount - 1);
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                           (random() % 1200) / 1000;
        const std::string rules = aimed ? "linkat,after=" + std::to_string(held) +
                                              ",times=1,hold=" + std::to_string(HoldMilliseconds)
                                        : "";
        TRunningProgram run(UnderPreload(rules, log, command), {});
        if (aimed) {
            EXPECT_TRUE(WaitForLogLine(run, log, "hold linkat")) << "trial " << trial;
        } else {
            std::this_thread::sleep_for(delay);
        }
        run.Kill();

        ++figures.Trials;
        figures.KillsAfterFirstPage +=
            CountLogLines(log, "linkat") + CountLogLines(log, "renameat") > 0 ? 1 : 0;
        figures.KillsInsideCommit +=
            CountLogLines(log, "syncfs start") > CountLogLines(log, "fsync folder") ? 1 : 0;
        figures.TemporariesAfterKills += CountTemporaries(output);
        for (int i = 0; i < DocumentCount; ++i) {
            const std::optional<std::string> now = ReadIfThere(output.Path(pageName(i)));
            ++figures.PagesChecked;
            if (now == expected[i] && before[i] != expected[i]) {
                ++figures.NewPages;
            } else if (now == before[i]) {
                ++figures.EarlierPages;
            } else if (now != expected[i]) {
                ++figures.BadPages;
                ADD_FAILURE() << "trial " << trial << ": " << pageName(i) << " holds "
                              << (now ? std::to_string(now->size()) + " bytes" : "nothing");
            }
        }
    }

    // The next run over the same folder ends the work and removes every leftover.
    const TProgramResult last = RunProgram(command);
    EXPECT_EQ(last.ExitCode, 0) << last.StandardError;
    figures.TemporariesAfterNextRun = CountTemporaries(output);
    for (int i = 0; i < DocumentCount; ++i) {
        EXPECT_EQ(ReadFileBytes(output.Path(pageName(i))), expected[i]) << pageName(i);
    }

    EXPECT_EQ(figures.BadPages, 0u);
    EXPECT_EQ(figures.TemporariesAfterNextRun, 0u);
    EXPECT_GT(figures.KillsAfterFirstPage, 0);
    EXPECT_GT(figures.KillsInsideCommit, 0);
    std::printf("kill trials: %d (PARSETTA_KILL_SEED=%llu), pages checked: %zu, bad pages: %zu, "
                "found new: %zu, found as before: %zu, temporaries after the kills: %zu, after "
                "the next run: %zu, kills after the first page: %d, inside a group commit: %d\n",
                figures.Trials, static_cast<unsigned long long>(seed), figures.PagesChecked,
                figures.BadPages, figures.NewPages, figures.EarlierPages,
                figures.TemporariesAfterKills, figures.TemporariesAfterNextRun,
                figures.KillsAfterFirstPage, figures.KillsInsideCommit);
    RecordProperty("trials", figures.Trials);
    RecordProperty("bad_pages", static_cast<int>(figures.BadPages));
    RecordProperty("seed", std::to_string(seed));
}

} // namespace
