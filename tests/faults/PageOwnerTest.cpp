// A page that replaces another keeps its owner and group where the converting user may give
// them (root), and its permission bits always.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FaultFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;
constexpr gid_t NoGroup = 65534;

struct TOwner {
    uid_t User;
    gid_t Group;
    mode_t Mode;
    bool operator==(const TOwner&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TOwner& owner) {
    return out << owner.User << ":" << owner.Group << " " << std::oct << owner.Mode << std::dec;
}

TOwner OwnerOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid, info.st_mode & 07777};
}

void SetOwner(const std::string& path, const TOwner& owner) {
    ASSERT_EQ(::chown(path.c_str(), owner.User, owner.Group), 0);
    ASSERT_EQ(::chmod(path.c_str(), owner.Mode), 0);
}

// Root replaces nobody's pages, alone and in a batch: each keeps its owner, group and mode.
TEST(page_owner, root_keeps_the_earlier_pages_owner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const TFaultFolder folder;
    const TOwner nobodys{Nobody, NoGroup, 0600};
    const std::string second = folder.Path("second.trd");
    fs::copy_file(folder.DocPath, second);
    folder.Write("second.html", "an earlier second page");
    SetOwner(folder.OutPath, nobodys);
    SetOwner(folder.Path("second.html"), {Nobody, NoGroup, 0640});

    // One document: its page flushed and renamed on its own.
    TProgramResult cli =
        RunProgram({Trd2Html, "-q", "--font-size", "-t", folder.TemplatePath, folder.DocPath});
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_EQ(ReadFileBytes(folder.OutPath), folder.ExpectedOutput(true));
    EXPECT_EQ(OwnerOf(folder.OutPath), nobodys);

    // Two documents: pages committed as a group.
    SetOwner(folder.OutPath, {Nobody, 0, 0604});
    cli = RunProgram(
        {Trd2Html, "-q", "--font-size", "-t", folder.TemplatePath, folder.DocPath, second});
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_EQ(OwnerOf(folder.OutPath), (TOwner{Nobody, 0, 0604}));
    EXPECT_EQ(OwnerOf(folder.Path("second.html")), (TOwner{Nobody, NoGroup, 0640}));
    EXPECT_EQ(ReadFileBytes(folder.Path("second.html")), folder.ExpectedOutput(true));
}

// A user who may not give the page to its earlier owner still replaces it: the page is then
// theirs, with the earlier page's mode.
TEST(page_owner, another_user_replaces_the_page_as_their_own) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    const TFaultFolder folder;
    fs::permissions(folder.Folder(), fs::perms::all);
    SetOwner(folder.OutPath, {0, 0, 0664});
    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "--font-size", "-t", folder.TemplatePath, folder.DocPath},
                   TChildLimits::AsNobody());
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_EQ(ReadFileBytes(folder.OutPath), folder.ExpectedOutput(true));
    EXPECT_EQ(OwnerOf(folder.OutPath), (TOwner{Nobody, NoGroup, 0664}));
}

} // namespace
