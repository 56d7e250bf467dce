// The document or the template cannot be read: a folder in its place, or no read permission.
// The job says which input failed, reads nothing further and leaves the earlier output alone.
#include "StatusTexts.h"
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <parsetta/Files.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ChildProcess.h"
#include "FaultFixture.h"
#include "PreloadRun.h"

namespace {

namespace fs = std::filesystem;

// Takes every permission from a file for as long as the object lives.
class TUnreadableFile {
public:
    explicit TUnreadableFile(std::string path)
        : Path(std::move(path)), Saved(fs::status(Path).permissions()) {
        fs::permissions(Path, fs::perms::none);
    }
    ~TUnreadableFile() { fs::permissions(Path, Saved); }
    TUnreadableFile(const TUnreadableFile&) = delete;
    TUnreadableFile& operator=(const TUnreadableFile&) = delete;

private:
    std::string Path;
    fs::perms Saved;
};

struct TInputFault {
    const char* Name;
    // Returns the document and the template to convert, damaging the folder's files as needed;
    // `keep` holds whatever must live until the job has run.
    std::function<std::pair<std::string, std::string>(const TFaultFolder&, const TTempDir&,
                                                      std::unique_ptr<TUnreadableFile>& keep)>
        Inputs;
    std::string_view Status;
    // trd2html refuses a template that cannot be read, and -o with a folder, before converting:
    // usage errors.
    int CliExitCode = 1;
};

const TInputFault InputFaults[] = {
    {"document_is_a_folder",
     [](const TFaultFolder& folder, const TTempDir& elsewhere, auto&) {
         fs::create_directory(elsewhere.Path("doc.trd"));
         return std::pair{elsewhere.Path("doc.trd"), folder.TemplatePath};
     },
     Status::TrdOpenFailed, 2},
    {"document_is_unreadable",
     [](const TFaultFolder& folder, const TTempDir&, auto& keep) {
         keep = std::make_unique<TUnreadableFile>(folder.DocPath);
         return std::pair{folder.DocPath, folder.TemplatePath};
     },
     Status::TrdOpenFailed},
    {"template_is_a_folder",
     [](const TFaultFolder& folder, const TTempDir& elsewhere, auto&) {
         fs::create_directory(elsewhere.Path("page.htm"));
         return std::pair{folder.DocPath, elsewhere.Path("page.htm")};
     },
     Status::HtmOpenFailed, 2},
    // A named pipe with no writer would block an ordinary open for ever.
    {"document_is_a_named_pipe",
     [](const TFaultFolder& folder, const TTempDir& elsewhere, auto&) {
         ::mkfifo(elsewhere.Path("doc.trd").c_str(), 0666);
         return std::pair{elsewhere.Path("doc.trd"), folder.TemplatePath};
     },
     Status::TrdOpenFailed},
    {"template_is_a_named_pipe",
     [](const TFaultFolder& folder, const TTempDir& elsewhere, auto&) {
         ::mkfifo(elsewhere.Path("page.htm").c_str(), 0666);
         return std::pair{folder.DocPath, elsewhere.Path("page.htm")};
     },
     Status::HtmOpenFailed, 2},
    {"template_is_unreadable",
     [](const TFaultFolder& folder, const TTempDir&, auto& keep) {
         keep = std::make_unique<TUnreadableFile>(folder.TemplatePath);
         return std::pair{folder.DocPath, folder.TemplatePath};
     },
     Status::HtmOpenFailed, 2},
};

class input_faults : public testing::TestWithParam<TInputFault> {};

TEST_P(input_faults, keep_the_earlier_output) {
    const TFaultFolder folder;
    const TTempDir elsewhere;
    // Open to the unprivileged child, as the fault folder is.
    fs::permissions(elsewhere.Path(""), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
    // The output folder takes new files from anyone, so that only the input can fail.
    fs::permissions(folder.Folder(), fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::add);
    std::unique_ptr<TUnreadableFile> keep;
    const auto [document, templateFile] = GetParam().Inputs(folder, elsewhere, keep);

    const std::string status = RunInChild(TChildLimits::AsNobody(), [&] {
        TConverter converter;
        converter.SetFiles(document, templateFile);
        converter.OutFile = folder.OutPath;
        return converter.Convert(true);
    });
    EXPECT_EQ(status, GetParam().Status);

    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "-t", templateFile, "-o", folder.OutPath, document},
                   TChildLimits::AsNobody());
    if (GetParam().CliExitCode == 1) {
        ExpectDocumentFailed(cli, document, GetParam().Status);
    } else {
        EXPECT_EQ(cli.ExitCode, GetParam().CliExitCode) << cli.StandardError;
    }

    keep.reset();
    folder.ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(, input_faults, testing::ValuesIn(InputFaults),
                         [](const auto& info) { return std::string(info.param.Name); });

// A document that exists but finds no descriptor left for it (a batch at the system's limit):
// the status alone would say that it is missing, so the detail says why it did not open.
TEST(input_fault_details, no_descriptor_left_for_the_document) {
    const TFaultFolder folder;
    const std::string ended = RunInChild({}, [&] {
        // Every descriptor below the lowest free one is in use: the next open fails (EMFILE).
        const int lowest = ::dup(0);
        ::close(lowest);
        const rlimit noMore{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        if (::setrlimit(RLIMIT_NOFILE, &noMore) != 0) {
            return std::string("setrlimit failed");
        }
        const parsetta::TFileJob job{folder.DocPath, folder.TemplatePath, std::nullopt,
                                     folder.OutPath};
        const parsetta::TFileResult result = parsetta::ConvertFile(job, {});
        return std::string(parsetta::StatusText(result.Outcome)) + "(" + result.Detail + ")";
    });
    EXPECT_EQ(ended, std::string(Status::TrdOpenFailed) + "(cannot open: Too many open files)");
    folder.ExpectUntouched();
}

// An input that opens but whose read fails (a disk error) is an input that could not be
// opened, with the system's reason, never a document judged by the bytes that did not come.
TEST(input_fault_details, a_read_that_fails_after_the_open) {
    if (const std::string reason = FaultInjectionUnavailable(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    struct TCase {
        // Reads of regular files that go through first: trd2html reads the template before
        // any document.
        int ReadsBefore;
        int ExitCode;
        std::string Message;
    };
    const TFaultFolder folder;
    for (const TCase& failing :
         {TCase{0, 2,
                "trd2html: -t, --template: " + folder.TemplatePath +
                    ": cannot read: Input/output error\nRun with --help for more information.\n"},
          TCase{1, 1,
                "trd2html: " + folder.DocPath +
                    ": Failed to open TRD-file! (cannot read: Input/output error)\n"}}) {
        SCOPED_TRACE(failing.Message);
        const std::string rules =
            "read,on=file,times=1,after=" + std::to_string(failing.ReadsBefore);
        const TProgramResult result = RunProgram(UnderPreload(
            rules, "",
            {Trd2Html, "-q", "-t", folder.TemplatePath, "-o", folder.OutPath, folder.DocPath}));
        EXPECT_EQ(result.ExitCode, failing.ExitCode);
        EXPECT_EQ(result.StandardError, failing.Message);
        folder.ExpectUntouched();
    }
}

} // namespace
