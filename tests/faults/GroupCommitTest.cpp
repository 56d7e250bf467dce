// Pages committed as a group: none is visible before the commit, each ends as the same job on
// its own would, and a page that fails at any step leaves its earlier content and the others
// their fate.
#include "StatusTexts.h"
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <parsetta/Files.h>

#include "ChildProcess.h"
#include "FaultFixture.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Template = "<html>\r\n<!- farsi ->\r\n</html>\r\n";

// Documents a0.trd, a1.trd, ... in one folder, and the pages that single jobs make of them.
struct TGroupFolder {
    explicit TGroupFolder(int count) {
        fs::permissions(Dir.Path(""), fs::perms::all);
        Dir.Write("page.htm", Template);
        const TTempDir reference;
        for (int i = 0; i < count; ++i) {
            const std::string name = "a" + std::to_string(i);
            Dir.Write(name + ".trd", NumberedDocument(1 + 7 * i));
            const parsetta::TFileResult single =
                parsetta::ConvertFile(Job(i, reference.Path(name + ".html")), {});
            EXPECT_EQ(single.Outcome, parsetta::TOutcome::Done);
            Expected.push_back(ReadFileBytes(reference.Path(name + ".html")));
        }
    }
    parsetta::TFileJob Job(int i, const std::string& output) const {
        return {Dir.Path("a" + std::to_string(i) + ".trd"), Dir.Path("page.htm"), std::nullopt,
                output};
    }
    std::string Page(int i) const { return Dir.Path("a" + std::to_string(i) + ".html"); }

    TTempDir Dir;
    std::vector<std::string> Expected;
};

TEST(output_group, pages_appear_only_at_the_commit) {
    const TGroupFolder folder(5);
    folder.Dir.Write("a1.html", "an earlier page");
    folder.Dir.Write("a3.html", "another earlier page");
    const std::vector<std::string> namesBefore = folder.Dir.Names();

    parsetta::TOutputGroup group;
    for (int i = 0; i < 5; ++i) {
        group.Add(folder.Job(i, folder.Page(i)), {});
    }
    // Written but not committed: nothing to see, not even a temporary name.
    EXPECT_EQ(folder.Dir.Names(), namesBefore);
    EXPECT_EQ(ReadFileBytes(folder.Page(1)), "an earlier page");

    const std::vector<parsetta::TFileResult> results = group.Commit();
    ASSERT_EQ(results.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(results[i].Outcome, parsetta::TOutcome::Done) << i;
        EXPECT_EQ(ReadFileBytes(folder.Page(i)), folder.Expected[i]) << i;
    }
    EXPECT_TRUE(group.Empty());
    EXPECT_EQ(folder.Dir.Names().size(), namesBefore.size() + 3);
}

TEST(output_group, an_uncommitted_group_changes_nothing) {
    const TGroupFolder folder(3);
    folder.Dir.Write("a0.html", "an earlier page");
    const std::vector<std::string> namesBefore = folder.Dir.Names();
    {
        parsetta::TOutputGroup group;
        for (int i = 0; i < 3; ++i) {
            group.Add(folder.Job(i, folder.Page(i)), {});
        }
    }
    EXPECT_EQ(folder.Dir.Names(), namesBefore);
    EXPECT_EQ(ReadFileBytes(folder.Page(0)), "an earlier page");
}

TEST(output_group, is_full_at_any_limit) {
    const TGroupFolder folder(2);
    constexpr std::chrono::hours aLongTime{1};
    parsetta::TOutputGroup byPages({2, std::uint64_t{1} << 30, aLongTime});
    byPages.Add(folder.Job(0, folder.Page(0)), {});
    EXPECT_FALSE(byPages.Full());
    byPages.Add(folder.Job(1, folder.Page(1)), {});
    EXPECT_TRUE(byPages.Full());

    parsetta::TOutputGroup byBytes({100, folder.Expected[0].size(), aLongTime});
    byBytes.Add(folder.Job(0, folder.Page(0)), {});
    EXPECT_TRUE(byBytes.Full());

    parsetta::TOutputGroup byAge({100, std::uint64_t{1} << 30, std::chrono::milliseconds(0)});
    EXPECT_FALSE(byAge.Full());
    byAge.Add(folder.Job(0, folder.Page(0)), {});
    EXPECT_TRUE(byAge.Full());
}

// One group, as an unprivileged user on a nearly full disk: a page that cannot be written, one
// whose rename is refused, one whose document is missing and one whose output is a pipe fail
// each on their own; the others are done.
TEST(output_group, each_page_is_judged_on_its_own) {
    TGroupFolder folder(4);
    folder.Dir.Write("big.trd", NumberedDocument(30000));
    // The sticky folder lets nobody create files but not rename over root's a1.html.
    fs::permissions(folder.Dir.Path(""), fs::perms::all | fs::perms::sticky_bit);
    folder.Dir.Write("a1.html", "root's earlier page");
    ASSERT_EQ(::mkfifo(folder.Page(3).c_str(), 0666), 0);
    const std::vector<std::string> namesBefore = folder.Dir.Names();

    TChildLimits limits = TChildLimits::AsNobody();
    limits.FileSizeLimit = 1 << 20;
    const std::string results = RunInChild(limits, [&] {
        parsetta::TOutputGroup group;
        group.Add(folder.Job(0, folder.Page(0)), {});
        group.Add(folder.Job(1, folder.Page(1)), {});
        group.Add({folder.Dir.Path("big.trd"), folder.Dir.Path("page.htm"), std::nullopt,
                   folder.Dir.Path("big.html")},
                  {});
        group.Add({folder.Dir.Path("missing.trd"), folder.Dir.Path("page.htm"), std::nullopt,
                   folder.Dir.Path("missing.html")},
                  {});
        group.Add(folder.Job(3, folder.Page(3)), {});
        group.Add(folder.Job(2, folder.Page(2)), {});
        std::string lines;
        for (const parsetta::TFileResult& result : group.Commit()) {
            lines += std::string(parsetta::StatusText(result.Outcome)) + "|" + result.Detail + "\n";
        }
        return lines;
    });

    EXPECT_EQ(results, std::string(Status::Done) + "|\n" + std::string(Status::OutWriteFailed) +
                           "|cannot rename into place: Operation not permitted\n" +
                           std::string(Status::OutWriteFailed) + "|\n" +
                           std::string(Status::TrdOpenFailed) + "|no such file\n" +
                           std::string(Status::OutOpenFailed) + "|not a regular file\n" +
                           std::string(Status::Done) + "|\n");
    EXPECT_EQ(ReadFileBytes(folder.Page(0)), folder.Expected[0]);
    EXPECT_EQ(ReadFileBytes(folder.Page(1)), "root's earlier page");
    EXPECT_EQ(ReadFileBytes(folder.Page(2)), folder.Expected[2]);
    EXPECT_EQ(fs::status(folder.Page(3)).type(), fs::file_type::fifo);
    std::vector<std::string> namesAfter = namesBefore;
    namesAfter.push_back("a0.html");
    namesAfter.push_back("a2.html");
    std::sort(namesAfter.begin(), namesAfter.end());
    EXPECT_EQ(folder.Dir.Names(), namesAfter);
}

} // namespace
