// The output cannot be written: a folder that refuses new files, a path through a regular file,
// a disk that fills up. Each job reports its failure and leaves the earlier output as it was.
#include "StatusTexts.h"
#include <filesystem>
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FaultFixture.h"

namespace {

namespace fs = std::filesystem;

// Makes a folder refuse new entries for as long as the object lives (root still may write).
class TReadOnlyFolder {
public:
    explicit TReadOnlyFolder(std::string folder) : Folder(std::move(folder)) {
        fs::permissions(Folder,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~TReadOnlyFolder() { fs::permissions(Folder, fs::perms::owner_write, fs::perm_options::add); }
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;

private:
    std::string Folder;
};

TEST(output_faults, folder_that_refuses_new_files) {
    const TFaultFolder folder;
    const TReadOnlyFolder readOnly(folder.Folder());
    const std::string status =
        RunInChild(TChildLimits::AsNobody(), [&] { return FolderConverter(folder).Convert(true); });
    EXPECT_EQ(status, Status::OutOpenFailed);
    folder.ExpectUntouched();

    const TProgramResult cli = RunProgram(
        {Trd2Html, "-q", "-t", folder.TemplatePath, folder.DocPath}, TChildLimits::AsNobody());
    ExpectDocumentFailed(cli, folder.DocPath, Status::OutOpenFailed);
    folder.ExpectUntouched();
}

TEST(output_faults, output_path_through_a_regular_file) {
    const TFaultFolder folder;
    ExpectOutputRefused(folder, folder.TemplatePath + "/doc.html", Status::OutOpenFailed);
}

// Both lines, in their order, and no output touched.
TEST(output_faults, template_and_output_both_fail) {
    const TFaultFolder folder;
    TConverter converter = FolderConverter(folder);
    converter.SetFiles(folder.DocPath, folder.Path("missing.htm"));
    converter.OutFile = folder.TemplatePath + "/doc.html";
    EXPECT_EQ(converter.Convert(true),
              std::string(Status::HtmOpenFailed) + std::string(Status::OutOpenFailed));
    folder.ExpectUntouched();
}

// An output of a few MiB, so that the engine writes it in several requests and the disk can
// fill up before the first, between two, or at the very last byte.
constexpr int LargeDocumentParagraphs = 30000;

TEST(output_faults, full_disk_keeps_the_earlier_output) {
    const TFaultFolder folder(LargeDocumentParagraphs);
    const std::string expected = folder.ExpectedOutput(true);
    ASSERT_GT(expected.size(), std::size_t{2} << 20);

    for (const rlim_t room : {rlim_t{0}, rlim_t{1}, rlim_t{1} << 20, rlim_t{expected.size() / 2},
                              rlim_t{expected.size() - 1}}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        const std::string status = RunInChild(
            TChildLimits::WithRoomFor(room), [&] { return FolderConverter(folder).Convert(true); });
        EXPECT_EQ(status, Status::OutWriteFailed);
        folder.ExpectUntouched();
    }

    // Room for exactly the output: the limit itself lets a whole job through.
    const std::string status = RunInChild(TChildLimits::WithRoomFor(expected.size()),
                                          [&] { return FolderConverter(folder).Convert(true); });
    EXPECT_EQ(status, Status::Done);
    EXPECT_EQ(ReadFileBytes(folder.OutPath), expected);
}

TEST(output_faults, full_disk_under_the_command_line_converter) {
    const TFaultFolder folder(LargeDocumentParagraphs);
    const rlim_t room = folder.ExpectedOutput(true).size() / 2;

    const TProgramResult toFile =
        RunProgram({Trd2Html, "-q", "-t", folder.TemplatePath, folder.DocPath},
                   TChildLimits::WithRoomFor(room));
    ExpectDocumentFailed(toFile, folder.DocPath, Status::OutWriteFailed);
    folder.ExpectUntouched();

    // Standard output redirected to a file on a full disk is a failed write too.
    const TTempDir elsewhere;
    const TProgramResult toStandardOutput =
        RunProgram({Trd2Html, "-q", "-t", folder.TemplatePath, "-o", "-", folder.DocPath},
                   TChildLimits::WithRoomFor(room), elsewhere.Path("out.html"));
    ExpectDocumentFailed(toStandardOutput, folder.DocPath, Status::OutWriteFailed);
    folder.ExpectUntouched();
}

} // namespace
