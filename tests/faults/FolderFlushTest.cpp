// A page that is in place when its folder cannot be flushed to the disk counts as converted,
// and trd2html says what is true: the page is there, its folder's flush is not.
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "FaultFixture.h"

namespace {

namespace fs = std::filesystem;

std::string Warning(const std::string& document) {
    return "trd2html: warning: " + document +
           ": the output is in place, but its folder could not be flushed to the disk "
           "(Permission denied)\n";
}

// A folder that its user may write into but not read (a drop box: mode 0300) cannot be opened
// to be flushed. A page of its own and the pages of a batch (one worker: one group, reported in
// order) are put in place all the same.
TEST(folder_flush, a_page_in_place_in_an_unreadable_folder_is_converted_with_a_warning) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    const TFaultFolder folder;
    const std::string second = folder.Path("second.trd");
    fs::copy_file(folder.DocPath, second);
    const std::string out = folder.Path("out");
    fs::create_directory(out);
    ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
    fs::permissions(out, fs::perms::owner_write | fs::perms::owner_exec, fs::perm_options::replace);
    const std::vector<std::string> common = {
        Trd2Html, "-q", "-j", "1", "--font-size", "-t", folder.TemplatePath};

    std::vector<std::string> single = common;
    single.insert(single.end(), {"-o", out + "/single.html", folder.DocPath});
    TProgramResult cli = RunProgram(single, TChildLimits::AsNobody());
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_EQ(cli.StandardError, Warning(folder.DocPath));
    EXPECT_EQ(ReadFileBytes(out + "/single.html"), folder.ExpectedOutput(true));

    std::vector<std::string> batch = common;
    batch.insert(batch.end(), {"-d", out, folder.DocPath, second});
    cli = RunProgram(batch, TChildLimits::AsNobody());
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_EQ(cli.StandardError, Warning(folder.DocPath) + Warning(second));
    EXPECT_EQ(ReadFileBytes(out + "/doc.html"), folder.ExpectedOutput(true));
    EXPECT_EQ(ReadFileBytes(out + "/second.html"), folder.ExpectedOutput(true));
}

} // namespace
