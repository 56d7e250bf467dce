// Outputs that are not regular files, the permissions a replaced page keeps, and what a failed
// output says beyond its status.
#include "StatusTexts.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <parsetta/Files.h>

#include "ChildProcess.h"
#include "FaultFixture.h"

namespace {

namespace fs = std::filesystem;

// A character device that behaves as /dev/null, made in a test folder (root only), so that a
// fault here can never damage the machine's own /dev/null.
bool MakeNullDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

bool MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound; // the socket's file outlives the socket
}

struct TSpecialOutput {
    const char* Name;
    // Puts the special file at `path`; false when this machine does not allow it.
    std::function<bool(const std::string& path)> Make;
};

const TSpecialOutput SpecialOutputs[] = {
    {"character_device", MakeNullDevice},
    {"named_pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0666) == 0; }},
    {"socket", MakeSocket},
    {"folder", [](const std::string& path) { return fs::create_directory(path); }},
    {"link_to_a_named_pipe",
     [](const std::string& path) {
         return ::mkfifo((path + ".fifo").c_str(), 0666) == 0 &&
                ::symlink((path + ".fifo").c_str(), path.c_str()) == 0;
     }},
};

// The folder of a fault test with a special file where the page would go.
struct TSpecialOutputFolder {
    explicit TSpecialOutputFolder(const TSpecialOutput& special) {
        fs::remove(Folder.OutPath);
        Made = special.Make(Folder.OutPath);
        Names = Folder.Names();
        Type = fs::symlink_status(Folder.OutPath).type();
    }
    void ExpectUntouched() const {
        EXPECT_EQ(Folder.Names(), Names);
        EXPECT_EQ(fs::symlink_status(Folder.OutPath).type(), Type);
    }

    TFaultFolder Folder;
    bool Made = false;
    std::vector<std::string> Names;
    fs::file_type Type = fs::file_type::none;
};

class special_output : public testing::TestWithParam<TSpecialOutput> {};

// The file job never replaces what is not a page: neither the window's job nor trd2html
// without -o, which names pages after their documents.
TEST_P(special_output, is_refused_by_the_file_job) {
    const TSpecialOutputFolder special(GetParam());
    if (!special.Made) {
        GTEST_SKIP() << "this machine cannot make a " << GetParam().Name;
    }
    EXPECT_EQ(FolderConverter(special.Folder).Convert(true), Status::OutOpenFailed);
    special.ExpectUntouched();

    const parsetta::TFileResult result = parsetta::ConvertFile(
        {special.Folder.DocPath, special.Folder.TemplatePath, std::nullopt, special.Folder.OutPath},
        {});
    EXPECT_EQ(result.Outcome, parsetta::TOutcome::OutOpenFailed);
    EXPECT_EQ(result.Detail, "not a regular file");

    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "-t", special.Folder.TemplatePath, special.Folder.DocPath});
    ExpectDocumentFailed(cli, special.Folder.DocPath, Status::OutOpenFailed);
    special.ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(, special_output, testing::ValuesIn(SpecialOutputs),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(device_output, trd2html_writes_into_a_device_named_by_o) {
    const TFaultFolder folder;
    const std::string device = folder.Path("null");
    if (!MakeNullDevice(device)) {
        GTEST_SKIP() << "mknod needs root";
    }
    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "-t", folder.TemplatePath, "-o", device, folder.DocPath});
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"doc.html", "doc.trd", "null", "page.htm"}));
}

TEST(device_output, trd2html_writes_into_a_named_pipe_that_is_read) {
    const TFaultFolder folder;
    const std::string pipe = folder.Path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    // The reader opens first and reads once trd2html has ended; the page fits in the pipe.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const TProgramResult cli = RunProgram(
        {Trd2Html, "-q", "--font-size", "-t", folder.TemplatePath, "-o", pipe, folder.DocPath});
    std::string received(1 << 16, '\0');
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);

    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_EQ(received, folder.ExpectedOutput(true));
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

// Nobody reads the pipe: a clear failure at once, where an ordinary open would wait for ever.
TEST(device_output, a_named_pipe_without_reader_fails_at_once) {
    const TFaultFolder folder;
    const std::string pipe = folder.Path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "-t", folder.TemplatePath, "-o", pipe, folder.DocPath});
    ExpectDocumentFailed(cli, folder.DocPath, Status::OutOpenFailed);

    const parsetta::TFileResult result = parsetta::ConvertFileToDevice(
        {folder.DocPath, folder.TemplatePath, std::nullopt, pipe}, {});
    EXPECT_EQ(result.Outcome, parsetta::TOutcome::OutOpenFailed);
    EXPECT_EQ(result.Detail, "no process reads the named pipe");
    EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

// Set-user-ID, set-group-ID and sticky bits of an earlier page are not handed on to a new one.
TEST(replaced_page, keeps_only_the_permission_bits) {
    const TFaultFolder folder;
    ASSERT_EQ(::chmod(folder.OutPath.c_str(), 07754), 0);
    EXPECT_EQ(FolderConverter(folder).Convert(true), Status::Done);
    struct stat info {};
    ASSERT_EQ(::stat(folder.OutPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0754u);

    ASSERT_EQ(::chmod(folder.OutPath.c_str(), 06640), 0);
    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "-t", folder.TemplatePath, folder.DocPath});
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    ASSERT_EQ(::stat(folder.OutPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// The job's outcome and detail as one text, to come back from a child process.
std::string OutcomeAndDetail(const TFaultFolder& folder) {
    const parsetta::TFileResult result = parsetta::ConvertFile(
        {folder.DocPath, folder.TemplatePath, std::nullopt, folder.OutPath}, {});
    return std::string(parsetta::StatusText(result.Outcome)) + "|" + result.Detail;
}

// In a sticky folder another user's page cannot be renamed over: that is not a full disk, and
// the detail says what it is, while the status stays as it was.
TEST(failure_detail, a_refused_rename_is_not_a_full_disk) {
    const TFaultFolder folder;
    fs::permissions(folder.Folder(), fs::perms::all | fs::perms::sticky_bit);
    EXPECT_EQ(RunInChild(TChildLimits::AsNobody(), [&] { return OutcomeAndDetail(folder); }),
              std::string(Status::OutWriteFailed) +
                  "|cannot rename into place: Operation not permitted");
    folder.ExpectUntouched();

    const TProgramResult cli = RunProgram(
        {Trd2Html, "-q", "-t", folder.TemplatePath, folder.DocPath}, TChildLimits::AsNobody());
    ExpectDocumentFailed(cli, folder.DocPath, Status::OutWriteFailed);
    folder.ExpectUntouched();
}

// A full disk is what the status says; every open failure says why in a few words, and an
// output that could not be created is named.
TEST(failure_detail, says_why_a_file_could_not_be_opened) {
    const TFaultFolder folder(30000);
    EXPECT_EQ(
        RunInChild(TChildLimits::WithRoomFor(1 << 20), [&] { return OutcomeAndDetail(folder); }),
        std::string(Status::OutWriteFailed) + "|");
    fs::permissions(folder.Folder(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(RunInChild(TChildLimits::AsNobody(), [&] { return OutcomeAndDetail(folder); }),
              std::string(Status::OutOpenFailed) + "|cannot create " + folder.OutPath +
                  ": permission denied");
    fs::permissions(folder.Folder(), fs::perms::owner_write, fs::perm_options::add);
    folder.ExpectUntouched();

    const std::string empty = folder.Path("empty.trd");
    std::ofstream{empty};
    const struct {
        std::string Document;
        std::string Output;
        std::string Expected;
    } cases[] = {
        {folder.Path("missing.trd"), folder.OutPath,
         std::string(Status::TrdOpenFailed) + "|no such file"},
        {folder.Folder(), folder.OutPath, std::string(Status::TrdOpenFailed) + "|is a folder"},
        {empty, folder.OutPath, std::string(Status::NotTovarel) + "|empty file"},
        {folder.DocPath, folder.Path("nowhere/doc.html"),
         std::string(Status::OutOpenFailed) + "|cannot create " + folder.Path("nowhere/doc.html") +
             ": no such folder"},
    };
    for (const auto& c : cases) {
        const parsetta::TFileResult result =
            parsetta::ConvertFile({c.Document, folder.TemplatePath, std::nullopt, c.Output}, {});
        EXPECT_EQ(std::string(parsetta::StatusText(result.Outcome)) + "|" + result.Detail,
                  c.Expected);
    }
    fs::remove(empty);
    folder.ExpectUntouched();
}

// The job's outcome and the system's error number, to come back from a child process.
std::string OutcomeAndError(const parsetta::TFileJob& job) {
    const parsetta::TFileResult result = parsetta::ConvertFile(job, {});
    return std::string(parsetta::StatusText(result.Outcome)) + "|" + std::strerror(result.Error);
}

// Where the detail is empty because the status says it all, the error number still tells a
// program which failure it was.
TEST(failure_detail, the_system_error_comes_where_the_status_says_it_all) {
    const TFaultFolder folder(30000);
    const auto job = [&folder](const std::string& document, const std::string& page) {
        return parsetta::TFileJob{document, page, std::nullopt, folder.OutPath};
    };
    const std::string missing = folder.Path("missing");
    EXPECT_EQ(OutcomeAndError(job(missing, folder.TemplatePath)),
              std::string(Status::TrdOpenFailed) + "|" + std::strerror(ENOENT));
    EXPECT_EQ(OutcomeAndError(job(folder.Folder(), folder.TemplatePath)),
              std::string(Status::TrdOpenFailed) + "|" + std::strerror(EISDIR));
    EXPECT_EQ(OutcomeAndError(job(folder.DocPath, missing)),
              std::string(Status::HtmOpenFailed) + "|" + std::strerror(ENOENT));
    // A file that may grow no further, as on a full disk.
    EXPECT_EQ(RunInChild(TChildLimits::WithRoomFor(1 << 20),
                         [&] { return OutcomeAndError(job(folder.DocPath, folder.TemplatePath)); }),
              std::string(Status::OutWriteFailed) + "|" + std::strerror(EFBIG));
    fs::permissions(folder.Folder(), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(RunInChild(TChildLimits::AsNobody(),
                         [&] { return OutcomeAndError(job(folder.DocPath, folder.TemplatePath)); }),
              std::string(Status::OutOpenFailed) + "|" + std::strerror(EACCES));
    fs::permissions(folder.Folder(), fs::perms::owner_write, fs::perm_options::add);
    folder.ExpectUntouched();
}

} // namespace
