// The unmodified trd2html with its writes, flushes, links and renames made to fail (libfiu where
// it reaches, PreloadFaults.c elsewhere), for one document written over its earlier page and
// for a batch group written into a folder of earlier pages. Every case checks the exit status,
// the exact lines, every page byte for byte (earlier or new), and that no temporary is left.
#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "FaultFixture.h"
#include "PreloadRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int DocumentCount = 4;
// a0 gives an output of several write requests, so that a write can fail half way; a3 has no
// earlier page.
constexpr int NewDocument = 3;

std::string Name(int i) {
    return "a" + std::to_string(i);
}

// Documents a0.trd ... a3.trd, the folder "out" with earlier pages of a0, a1 and a2, and the
// pages that a conversion without faults gives.
struct TPageFolder {
    TPageFolder() {
        Dir.Write("page.htm", "<html>\r\n<!- farsi ->\r\n</html>\r\n");
        fs::create_directory(Out());
        for (int i = 0; i < DocumentCount; ++i) {
            Documents.push_back(Dir.Write(Name(i) + ".trd", NumberedDocument(i == 0 ? 30000 : i)));
            if (i != NewDocument) {
                Earlier.push_back("the earlier page of " + Name(i));
                Dir.Write("out/" + Name(i) + ".html", Earlier.back());
            } else {
                Earlier.emplace_back();
            }
        }
        const TTempDir reference;
        EXPECT_EQ(RunProgram(BatchCommand(reference.Path(""))).ExitCode, 0);
        for (int i = 0; i < DocumentCount; ++i) {
            Expected.push_back(ReadFileBytes(reference.Path(Name(i) + ".html")));
        }
        EXPECT_GT(Expected[0].size(), std::size_t{2} << 20);
    }

    std::string Out() const { return Dir.Path("out"); }
    std::string Page(int i) const { return Dir.Path("out/" + Name(i) + ".html"); }
    std::string Log() const { return Dir.Path("fault.log"); }

    std::vector<std::string> SingleCommand() const {
        return {Trd2Html, "-q", "-t", Dir.Path("page.htm"), "-o", Page(0), Documents[0]};
    }
    std::vector<std::string> BatchCommand(const std::string& out) const {
        std::vector<std::string> command = {Trd2Html, "-q", "-j", "1", "-t", Dir.Path("page.htm"),
                                            "-d",     out};
        command.insert(command.end(), Documents.begin(), Documents.end());
        return command;
    }

    // Page i is the new page when `converted`, its earlier bytes (or absent) otherwise.
    void ExpectPage(int i, bool converted) const {
        SCOPED_TRACE(Name(i));
        if (converted) {
            EXPECT_EQ(ReadFileBytes(Page(i)), Expected[i]);
        } else if (i == NewDocument) {
            EXPECT_FALSE(fs::exists(Page(i)));
        } else {
            EXPECT_EQ(ReadFileBytes(Page(i)), Earlier[i]);
        }
    }

    // The output folder holds pages only: no temporary was left.
    void ExpectNoTemporary() const {
        for (const auto& entry : fs::directory_iterator(Out())) {
            EXPECT_TRUE(entry.path().extension() == ".html") << entry.path();
        }
    }

    TTempDir Dir;
    std::vector<std::string> Documents;
    std::vector<std::string> Earlier;
    std::vector<std::string> Expected;
};

struct TInjection {
    enum { Fiu, Preload } Tool;
    // A libfiu control command, or the preload library's rules.
    std::string Rules;
};

std::vector<std::string> Injected(const TInjection& fault, const std::string& log,
                                  const std::vector<std::string>& program) {
    return fault.Tool == TInjection::Fiu ? UnderFiu({fault.Rules}, program)
                                         : UnderPreload(fault.Rules, log, program);
}

TInjection Fiu(const std::string& rules) {
    return {TInjection::Fiu, rules};
}
TInjection Preload(const std::string& rules) {
    return {TInjection::Preload, rules};
}

constexpr std::string_view WriteFailed = "Failed to write OUT-file!";
const std::string FlushFailed =
    "Failed to write OUT-file! (cannot flush to the disk: Input/output error)";
const std::string WriteHalfWayFailed =
    "Failed to write OUT-file! (cannot write: Input/output error)";
const std::string RenameFailed =
    "Failed to write OUT-file! (cannot rename into place: Input/output error)";
const std::string NamingFailed =
    "Failed to write OUT-file! (cannot name the temporary file: Input/output error)";
const std::string CreateFailed =
    "Failed to open OUT-file! (cannot create a temporary file: Input/output error)";

struct TFlushFault {
    const char* Name;
    // `trd2html -o out/a0.html a0.trd` over the earlier page, and what its line says after
    // "trd2html: DOCUMENT: " ("" when the page is converted).
    TInjection Single;
    std::string SingleReason;
    // `trd2html -j 1 -d out a0.trd ... a3.trd`, and the reason for each document.
    TInjection Batch;
    std::array<std::string, DocumentCount> BatchReasons;
    // How many pages were flushed on their own (fsync), when that is the point of the case.
    std::optional<std::size_t> SinglePageFlushes = std::nullopt;
    std::optional<std::size_t> BatchPageFlushes = std::nullopt;
};

const TFlushFault FlushFaults[] = {
    // A batch flushes a page on its own only once the file system's flush has failed.
    {"page_flush_fails",
     Fiu("enable name=posix/io/sync/fsync,failinfo=5"),
     FlushFailed,
     Preload("syncfs;fsync,on=file,after=1,times=1"),
     {"", FlushFailed, "", ""}},
    // The group cannot vouch for its pages: each is flushed on its own, and all are done.
    {"file_system_flush_fails",
     Preload("syncfs"),
     "",
     Preload("syncfs"),
     {"", "", "", ""},
     1,
     DocumentCount},
    {"write_fails_half_way",
     Preload("write,on=file,after=1,times=1"),
     WriteHalfWayFailed,
     Preload("write,on=file,after=1,times=1"),
     {WriteHalfWayFailed, "", "", ""}},
    {"disk_full_at_the_first_write",
     Fiu("enable name=posix/io/rw/write,failinfo=28"),
     std::string(WriteFailed),
     Fiu("enable name=posix/io/rw/write,failinfo=28"),
     {std::string(WriteFailed), std::string(WriteFailed), std::string(WriteFailed),
      std::string(WriteFailed)}},
    // A page without an earlier one is linked to its name, not renamed. (libfiu's open drops
    // the mode of O_TMPFILE opens, which would leave that new page with no permission bits.)
    {"rename_fails",
     Preload("renameat"),
     RenameFailed,
     Preload("renameat"),
     {RenameFailed, RenameFailed, RenameFailed, ""}},
    {"naming_the_page_fails",
     Preload("linkat"),
     NamingFailed,
     Preload("linkat"),
     {NamingFailed, NamingFailed, NamingFailed, NamingFailed}},
    {"nameless_file_refused",
     Preload("tmpfile"),
     CreateFailed,
     Preload("tmpfile"),
     {CreateFailed, CreateFailed, CreateFailed, CreateFailed}},
    // A file system without nameless files: the pages take named temporaries instead.
    {"no_nameless_files",
     Preload("tmpfile,errno=EOPNOTSUPP"),
     "",
     Preload("tmpfile,errno=EOPNOTSUPP"),
     {"", "", "", ""}},
};

void PrintTo(const TFlushFault& fault, std::ostream* out) {
    *out << fault.Name;
}

class flush_faults : public testing::TestWithParam<TFlushFault> {
protected:
    void SetUp() override {
        if (const std::string reason = FaultInjectionUnavailable(); !reason.empty()) {
            GTEST_SKIP() << reason;
        }
    }
};

// The standard error of a run with -q: one line for each document that failed.
std::string FailureLines(const TPageFolder& folder, const std::vector<int>& documents,
                         const std::vector<std::string>& reasons) {
    std::string lines;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (!reasons[i].empty()) {
            lines += "trd2html: " + folder.Documents[documents[i]] + ": " + reasons[i] + "\n";
        }
    }
    return lines;
}

TEST_P(flush_faults, single_document) {
    const TFlushFault& fault = GetParam();
    const TPageFolder folder;
    const TProgramResult run =
        RunProgram(Injected(fault.Single, folder.Log(), folder.SingleCommand()));

    EXPECT_EQ(run.ExitCode, fault.SingleReason.empty() ? 0 : 1);
    EXPECT_EQ(run.StandardError, FailureLines(folder, {0}, {fault.SingleReason}));
    folder.ExpectPage(0, fault.SingleReason.empty());
    for (int i = 1; i < DocumentCount; ++i) {
        folder.ExpectPage(i, false);
    }
    folder.ExpectNoTemporary();
    if (fault.SinglePageFlushes) {
        EXPECT_EQ(CountLogLines(folder.Log(), "fsync file"), *fault.SinglePageFlushes);
    }
}

TEST_P(flush_faults, batch_group) {
    const TFlushFault& fault = GetParam();
    const TPageFolder folder;
    const TProgramResult run =
        RunProgram(Injected(fault.Batch, folder.Log(), folder.BatchCommand(folder.Out())));

    const std::vector<std::string> reasons(fault.BatchReasons.begin(), fault.BatchReasons.end());
    const bool allConverted =
        std::all_of(reasons.begin(), reasons.end(), [](const auto& r) { return r.empty(); });
    EXPECT_EQ(run.ExitCode, allConverted ? 0 : 1);
    EXPECT_EQ(run.StandardError, FailureLines(folder, {0, 1, 2, 3}, reasons));
    for (int i = 0; i < DocumentCount; ++i) {
        folder.ExpectPage(i, reasons[i].empty());
    }
    folder.ExpectNoTemporary();
    if (fault.BatchPageFlushes) {
        EXPECT_EQ(CountLogLines(folder.Log(), "fsync file"), *fault.BatchPageFlushes);
    }
}

INSTANTIATE_TEST_SUITE_P(, flush_faults, testing::ValuesIn(FlushFaults),
                         [](const auto& info) { return std::string(info.param.Name); });

// Expects the behaviour of the file layer's change to folder flushes (a page renamed into place
// is converted, with a warning): fails until that change is merged.
TEST(folder_flush, FolderFlushFailureIsAWarning) {
    if (const std::string reason = FaultInjectionUnavailable(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    const auto warning = [](const std::string& document) {
        return "trd2html: warning: " + document +
               ": the output is in place, but its folder could not be flushed to the disk "
               "(Input/output error)\n";
    };
    {
        SCOPED_TRACE("one document");
        const TPageFolder folder;
        const TProgramResult run =
            RunProgram(UnderPreload("fsync,on=folder", "", folder.SingleCommand()));
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.StandardError, warning(folder.Documents[0]));
        folder.ExpectPage(0, true);
        folder.ExpectNoTemporary();
    }
    {
        SCOPED_TRACE("a batch group");
        const TPageFolder folder;
        const TProgramResult run =
            RunProgram(UnderPreload("fsync,on=folder", "", folder.BatchCommand(folder.Out())));
        EXPECT_EQ(run.ExitCode, 0);
        std::string lines;
        for (int i = 0; i < DocumentCount; ++i) {
            lines += warning(folder.Documents[i]);
            folder.ExpectPage(i, true);
        }
        EXPECT_EQ(run.StandardError, lines);
        folder.ExpectNoTemporary();
    }
}

} // namespace
