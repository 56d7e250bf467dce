// trd2html asked for more jobs than threads can be started (a process limit, little address
// space): the batch goes on with the threads it has and converts every document, and a large
// page is written without its writer thread.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "ChildProcess.h"
#include "FaultFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int DocumentCount = 24;

// A batch in a folder that the unprivileged child may write to.
struct TBatchFolder {
    TBatchFolder() {
        fs::permissions(Dir.Path(""), fs::perms::all);
        for (int i = 0; i < DocumentCount; ++i) {
            const std::string name = "doc" + std::to_string(i);
            Documents.push_back(Dir.Write(name + ".trd", NumberedDocument(50 + i)));
            fs::permissions(Documents.back(), fs::perms::owner_all | fs::perms::others_read);
            Pages.push_back(Dir.Path(name + ".html"));
        }
    }
    std::vector<std::string> Command(int jobs = 8) const {
        std::vector<std::string> command = {Trd2Html, "-q", "-j", std::to_string(jobs)};
        command.insert(command.end(), Documents.begin(), Documents.end());
        return command;
    }
    void ExpectEveryPage(const TProgramResult& result) const {
        EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
        for (const std::string& page : Pages) {
            EXPECT_TRUE(fs::is_regular_file(page)) << page;
        }
        EXPECT_EQ(Dir.Names().size(), 2u * DocumentCount) << "a temporary file was left";
    }

    TTempDir Dir;
    std::vector<std::string> Documents;
    std::vector<std::string> Pages;
};

// Exit status of a child that could not start its program (see ChildProcess.cpp).
constexpr int SetupFailed = 125;

// Runs `command` as nobody with one process allowed, so that no thread can start at all.
TProgramResult RunWithoutThreads(const std::vector<std::string>& command) {
#ifdef __SANITIZE_ADDRESS__
    // LeakSanitizer checks at exit on a thread of its own, which cannot start either.
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string saved = options != nullptr ? options : "";
    ::setenv("ASAN_OPTIONS", (saved + ":detect_leaks=0").c_str(), 1);
#endif
    TChildLimits limits = TChildLimits::AsNobody();
    limits.ProcessLimit = 1;
    // Another process of nobody's (a test running beside this one) takes the one slot for a
    // moment: the program cannot even start then, so try again.
    TProgramResult result;
    for (int attempt = 0; attempt < 50; ++attempt) {
        result = RunProgram(command, limits);
        if (result.ExitCode != SetupFailed) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
#ifdef __SANITIZE_ADDRESS__
    ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
#endif
    return result;
}

// No thread can start at all: the calling thread does it.
TEST(thread_limits, no_thread_can_start) {
    const TBatchFolder batch;
    batch.ExpectEveryPage(RunWithoutThreads(batch.Command()));
}

// A page of several MiB is written by a thread of its own while the next piece is decoded;
// without that thread it is written as it is decoded, to the same bytes.
TEST(thread_limits, a_large_page_without_its_writer) {
    const TTempDir dir;
    fs::permissions(dir.Path(""), fs::perms::all);
    const std::string document = dir.Write("large.trd", NumberedDocument(30000));
    fs::permissions(document, fs::perms::owner_all | fs::perms::others_read);
    const std::string expected = dir.Path("expected.html");
    ASSERT_EQ(RunProgram({Trd2Html, "-q", "-o", "-", document}, {}, expected).ExitCode, 0);
    ASSERT_GT(fs::file_size(expected), std::uintmax_t{2} << 20);

    const std::string page = dir.Path("large.html");
    const TProgramResult result = RunWithoutThreads({Trd2Html, "-q", "-o", page, document});
    EXPECT_EQ(result.ExitCode, 0) << result.StandardError;
    EXPECT_EQ(ReadFileBytes(page), ReadFileBytes(expected));
}

// Little address space: some threads' stacks fit, the others' do not, and the threads that
// start leave little for the documents. Whichever limit lets the program load at all, every
// document is converted, however many jobs were asked for.
TEST(thread_limits, address_space_for_a_few_threads) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer needs far more address space than any limit here";
#endif
    int loaded = 0;
    for (const int jobs : {8, 64}) {
        for (const rlim_t mebibytes : {24, 28, 32, 40, 48, 56, 64, 72}) {
            SCOPED_TRACE(std::to_string(mebibytes) + " MiB of address space, -j " +
                         std::to_string(jobs));
            const TBatchFolder batch;
            TChildLimits limits;
            limits.AddressSpaceLimit = mebibytes << 20;
            const TProgramResult result = RunProgram(batch.Command(jobs), limits);
            if (result.StandardError.find("error while loading shared libraries") !=
                std::string::npos) {
                continue;
            }
            ++loaded;
            batch.ExpectEveryPage(result);
        }
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
