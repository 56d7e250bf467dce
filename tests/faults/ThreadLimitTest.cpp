// trd2html asked for more jobs than threads can be started (a process limit, little address
// space): the batch goes on with the threads it has and converts every document.
#include <filesystem>
#include <gtest/gtest.h>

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
    std::vector<std::string> Command() const {
        std::vector<std::string> command = {Trd2Html, "-q", "-j", "8"};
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

// As nobody with one process allowed, no thread can start at all: the calling thread does it.
TEST(thread_limits, no_thread_can_start) {
    const TBatchFolder batch;
    TChildLimits limits = TChildLimits::AsNobody();
    limits.ProcessLimit = 1;
    batch.ExpectEveryPage(RunProgram(batch.Command(), limits));
}

// Little address space: some threads' stacks fit, the others' do not. Whichever limit lets the
// program load at all, every document is converted.
TEST(thread_limits, address_space_for_a_few_threads) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer needs far more address space than any limit here";
#endif
    int loaded = 0;
    for (const rlim_t mebibytes : {24, 28, 32, 40, 56}) {
        SCOPED_TRACE(std::to_string(mebibytes) + " MiB of address space");
        const TBatchFolder batch;
        TChildLimits limits;
        limits.AddressSpaceLimit = mebibytes << 20;
        const TProgramResult result = RunProgram(batch.Command(), limits);
        if (result.StandardError.find("error while loading shared libraries") !=
            std::string::npos) {
            continue;
        }
        ++loaded;
        batch.ExpectEveryPage(result);
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
