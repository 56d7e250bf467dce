// Standard output that cannot take the page (`trd2html -o - doc.trd`): a full device, a closed
// descriptor, a pipe whose reader went away. Each is a failed document with its line and exit
// status 1: no hang, no death by SIGPIPE, nothing written beside the document.
#include <csignal>
#include <gtest/gtest.h>

#include "FaultFixture.h"

namespace {

// Gives SIGPIPE its default action for as long as the object lives, so that a child that does
// not handle it dies of it (a test runner that ignores it would hide that).
class TDefaultSigpipe {
public:
    TDefaultSigpipe() { Saved = std::signal(SIGPIPE, SIG_DFL); }
    ~TDefaultSigpipe() { std::signal(SIGPIPE, Saved); }
    TDefaultSigpipe(const TDefaultSigpipe&) = delete;
    TDefaultSigpipe& operator=(const TDefaultSigpipe&) = delete;

private:
    void (*Saved)(int) = SIG_DFL;
};

struct TStandardOutputFault {
    const char* Name;
    // A shell command that starts the program given as its arguments ("$0" "$@"); empty to
    // start it directly.
    const char* Shell;
    // Where standard output goes when the program is started directly.
    const char* StandardOutput;
    // A small page waits in the output buffer until the final flush; a large one is written
    // while the job runs.
    int Paragraphs;
};

constexpr int SmallPage = 3;
constexpr int LargePage = 30000;

const TStandardOutputFault StandardOutputFaults[] = {
    {"full_device_at_the_final_flush", "", "/dev/full", SmallPage},
    {"full_device_while_writing", "", "/dev/full", LargePage},
    {"closed_descriptor", "exec \"$0\" \"$@\" >&-", "/dev/null", SmallPage},
    // The output is larger than a pipe holds, so the writer meets the closed pipe whether the
    // reader is gone before its first write or not; pipefail gives the writer's own status.
    {"reader_gone", "set -o pipefail; \"$0\" \"$@\" | true", "/dev/null", LargePage},
};

void PrintTo(const TStandardOutputFault& fault, std::ostream* out) {
    *out << fault.Name;
}

class stdout_faults : public testing::TestWithParam<TStandardOutputFault> {};

TEST_P(stdout_faults, fail_the_document) {
    const TDefaultSigpipe sigpipe;
    const TFaultFolder folder(GetParam().Paragraphs);
    std::vector<std::string> command = {Trd2Html, "-q", "-t",          folder.TemplatePath,
                                        "-o",     "-",  folder.DocPath};
    if (*GetParam().Shell != '\0') {
        command.insert(command.begin(), {"/bin/bash", "-c", GetParam().Shell});
    }
    const TProgramResult run = RunProgram(command, {}, GetParam().StandardOutput);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.StandardError, "trd2html: " + folder.DocPath + ": Failed to write OUT-file!\n");
    folder.ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(, stdout_faults, testing::ValuesIn(StandardOutputFaults),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
