// convert.ini where the system's files are POSIX ones: links, permission bits and a full disk.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "AppTestSupport.h"
#include "ConvertUnit1.h"

namespace {

using namespace std::string_literals;

// The file is written beside convert.ini and renamed over it: a link by that name is replaced by
// the file, and what it pointed to is left as it was.
TEST(Settings, SaveReplacesALinkWithoutWritingThroughIt) {
    TWorkingDir cwd;
    std::filesystem::create_directory("shared");
    const std::string others = "<HTM>/web/page.htm</HTM><CBS>010</CBS>";
    cwd.Dir.Write("shared/other.ini", others);
    std::filesystem::create_symlink("shared/other.ini", "convert.ini");
    TBoxAnswers boxes;
    TForm1 window;
    window.DocDir = "/docs/";
    window.edTRD.SetText("letter.trd");

    window.SaveSettings();

    EXPECT_FALSE(std::filesystem::is_symlink("convert.ini"));
    EXPECT_EQ(ReadFileBytes("convert.ini"),
              "<TRD>/docs/letter.trd</TRD>\r\n<HTM>/web/page.htm</HTM>\r\n<CBS>010</CBS>\r\n"s);
    EXPECT_EQ(ReadFileBytes("shared/other.ini"), others);
    EXPECT_EQ(cwd.Dir.Names(), (std::vector<std::string>{"convert.ini", "shared"}));
}

// The saved file keeps the earlier one's permission bits, but always lets its owner read and
// write it: a file saved as unreadable would never give the settings back.
TEST(Settings, SavedFileStaysReadableAndWritableByItsOwner) {
    const struct {
        mode_t Before;
        mode_t After;
    } cases[] = {{0000, 0600}, {0444, 0644}, {0640, 0640}, {0604, 0604}};
    for (const auto& c : cases) {
        TWorkingDir cwd;
        cwd.Dir.Write("convert.ini", "<TRD>/d/l.trd</TRD>");
        ASSERT_EQ(::chmod("convert.ini", c.Before), 0);
        TBoxAnswers boxes;
        TForm1 window;

        window.SaveSettings();

        struct stat info {};
        ASSERT_EQ(::stat("convert.ini", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.After) << std::oct << c.Before;
        EXPECT_EQ(ReadFileBytes("convert.ini"),
                  "<TRD>/d/l.trd</TRD>\r\n<HTM></HTM>\r\n<CBS>011</CBS>\r\n"s);
    }
}

// A disk that fills up during the save (a file size limit in a child process) leaves the
// previous file whole and no temporary file behind.
TEST(Settings, FailedSaveKeepsThePreviousFile) {
    TWorkingDir cwd;
    const std::string previous = "<TRD>/d/l.trd</TRD>\r\n<HTM>/w/p.htm</HTM>\r\n<CBS>110</CBS>\r\n";
    cwd.Dir.Write("convert.ini", previous);
    TBoxAnswers boxes;
    TForm1 window;
    window.DocDir = "/a/much/longer/folder/than/the/disk/has/room/for/";

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit room{16, 16};
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &room) != 0) {
            _exit(2);
        }
        window.SaveSettings();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(ReadFileBytes("convert.ini"), previous);
    EXPECT_EQ(cwd.Dir.Names(), std::vector<std::string>{"convert.ini"});
}

} // namespace
