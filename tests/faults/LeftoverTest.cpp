// The clean-up of what killed runs left removes only what it can prove to be a killed run's
// temporary page: our name form, our mark, our user, no living writer, none of the run's
// inputs. A user's file, however it is named, survives; a named pipe is never opened.
#include "StatusTexts.h"
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <parsetta/Files.h>

#include "FaultFixture.h"
#include "FileLayer.h"
#include "TemporaryMarks.h"
#include "TemporaryNames.h"

namespace {

namespace fs = std::filesystem;

// Gives the file at `path` the mark of our temporary pages.
void Mark(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool marked = fd >= 0 && parsetta::files::MarkTemporary(fd);
    ::close(fd);
    if (!marked) {
        throw std::runtime_error("cannot mark " + path);
    }
}

// A fresh name of the temporary form, with no folder.
std::string TemporaryName() {
    return parsetta::files::NewTemporaryPath("");
}

// Writes a file of the temporary form into the folder, marked or not, and gives its name.
std::string Plant(const TFaultFolder& folder, std::string_view bytes, bool marked) {
    const std::string name = TemporaryName();
    folder.Write(name, bytes);
    if (marked) {
        Mark(folder.Path(name));
    }
    return name;
}

// What a run killed with SIGKILL while its page waits under a temporary name leaves behind:
// `bytes` written into a temporary page for the folder's output and, when `flushed`, flushed
// to the disk (the moment between a complete page's naming and its rename). Gives the name.
std::string LeaveKilledTemporary(const TFaultFolder& folder, const std::string& bytes,
                                 bool flushed) {
    const std::vector<std::string> before = folder.Names();
    int ready[2];
    if (::pipe(ready) != 0) {
        throw std::runtime_error("no pipe");
    }
    const pid_t child = ::fork();
    if (child == 0) {
        parsetta::files::TAtomicFile page(folder.OutPath, std::string::npos,
                                          parsetta::files::TTemporaryKind::Named);
        const bool written = page.IsOpen() && page.Write(bytes) && (!flushed || page.Flush());
        (void)!::write(ready[1], written ? "y" : "n", 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char answer = 0;
    const bool answered = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(answered && answer == 'y');
    for (const std::string& name : folder.Names()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            return name;
        }
    }
    throw std::runtime_error("the killed writer left no temporary file");
}

TEST(leftovers, a_killed_runs_pages_are_removed_complete_or_not) {
    const TFaultFolder folder;
    const std::string expected = folder.ExpectedOutput(true);
    const std::string complete = LeaveKilledTemporary(folder, expected, true);
    const std::string half = LeaveKilledTemporary(folder, expected.substr(0, 20), false);
    EXPECT_TRUE(parsetta::files::IsTemporaryName(complete)) << complete;
    EXPECT_TRUE(parsetta::files::IsTemporaryName(half)) << half;

    // A run into that folder that does not write doc.html: the complete page that was meant
    // for doc.html is removed, not put in place, and doc.html keeps its earlier bytes.
    const TProgramResult cli = RunProgram({Trd2Html, "-q", "--font-size", "-t", folder.TemplatePath,
                                           "-o", folder.Path("other.html"), folder.DocPath});
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_EQ(folder.Names(),
              (std::vector<std::string>{"doc.html", "doc.trd", "other.html", "page.htm"}));
    EXPECT_EQ(ReadFileBytes(folder.OutPath), TFaultFolder::PreviousOutput);
    EXPECT_EQ(ReadFileBytes(folder.Path("other.html")), expected);
}

// Waits until `pid` sleeps (a writer blocked in its open of a named pipe).
void WaitUntilAsleep(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
        std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos && stat.compare(close + 2, 1, "S") == 0) {
            return;
        }
        ::usleep(5000);
    }
}

// Names of the folder's entries that were opened while `watcher` watched.
std::vector<std::string> OpenedNames(int watcher) {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[16 * 1024];
    ssize_t length;
    while ((length = ::read(watcher, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) {
                names.emplace_back(event->name);
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

// Only the marked, unlocked, regular file of ours goes; the rest stays as it was.
TEST(leftovers, only_what_a_killed_run_of_ours_left_is_removed) {
    const TFaultFolder folder;
    const TTempDir elsewhere;
    const std::string victim = elsewhere.Write("victim", "must stay");
    Mark(victim);

    const std::string dead = Plant(folder, "left by a killed run", true);
    std::vector<std::string> kept = {"doc.html", "doc.trd", "page.htm"};
    // Named as the layer named its temporary files before, or as it does now but unmarked.
    folder.Write(".parsetta-Dead0001", "a user's file");
    kept.push_back(".parsetta-Dead0001");
    kept.push_back(Plant(folder, "a user's file of our form", false));
    // A link of our form to a marked file.
    const std::string link = TemporaryName();
    fs::create_symlink(victim, folder.Path(link));
    kept.push_back(link);
    // Another user's marked file.
    if (::geteuid() == 0) {
        const std::string other = Plant(folder, "another user's", true);
        ASSERT_EQ(::chown(folder.Path(other).c_str(), 65534, 65534), 0);
        kept.push_back(other);
    }
    // A writer that still lives holds its temporary file locked.
    const std::string live = Plant(folder, "being written", true);
    kept.push_back(live);
    const int liveFd = ::open(folder.Path(live).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);
    // A named pipe of our form with a writer waiting for a reader: opening it would wake it.
    const std::string fifo = TemporaryName();
    ASSERT_EQ(::mkfifo(folder.Path(fifo).c_str(), 0600), 0);
    kept.push_back(fifo);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::open(folder.Path(fifo).c_str(), O_WRONLY);
        ::_exit(0);
    }
    WaitUntilAsleep(writer);

    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(watcher, folder.Folder().c_str(), IN_OPEN), 0);
    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "--font-size", "-t", folder.TemplatePath, folder.DocPath});
    const std::vector<std::string> opened = OpenedNames(watcher);
    ::close(watcher);
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;

    EXPECT_EQ(std::count(opened.begin(), opened.end(), fifo), 0);
    EXPECT_EQ(::waitpid(writer, nullptr, WNOHANG), 0) << "the pipe's writer was woken";
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);

    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(folder.Names(), kept);
    EXPECT_EQ(ReadFileBytes(victim), "must stay");
    EXPECT_EQ(ReadFileBytes(folder.Path(".parsetta-Dead0001")), "a user's file");

    // Once its writer is gone, the locked one is a leftover too.
    ::close(liveFd);
    EXPECT_EQ(parsetta::RemoveLeftoverTemporaries(folder.Folder()), 1u);
    EXPECT_FALSE(fs::exists(folder.Path(live)));
}

// A document or template is never removed, even one that looks in every way like a leftover
// (our form, our mark, unlocked), named directly or through a link.
TEST(leftovers, the_runs_inputs_are_never_removed) {
    struct TCase {
        const char* What;
        bool Template;
        bool ThroughLink;
    };
    for (const TCase& c :
         {TCase{"document", false, false}, TCase{"document by a link", false, true},
          TCase{"template", true, false}, TCase{"template by a link", true, true}}) {
        SCOPED_TRACE(c.What);
        const TFaultFolder folder;
        const std::string bytes =
            c.Template ? ReadFileBytes(folder.TemplatePath) : ReadFileBytes(folder.DocPath);
        const std::string input = Plant(folder, bytes, true);
        std::string named = folder.Path(input);
        if (c.ThroughLink) {
            named = folder.Path(c.Template ? "link.htm" : "link.trd");
            fs::create_symlink(input, named);
        }
        const std::string document = c.Template ? folder.DocPath : named;
        const std::string page = folder.Path("page.html");
        const TProgramResult cli =
            RunProgram({Trd2Html, "-q", "--font-size", "-t",
                        c.Template ? named : folder.TemplatePath, "-o", page, document});
        EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
        EXPECT_EQ(ReadFileBytes(folder.Path(input)), bytes);
        EXPECT_EQ(ReadFileBytes(page), folder.ExpectedOutput(true));
    }

    // A document named as the layer once named its temporary files, converted in its folder.
    const TFaultFolder folder;
    fs::rename(folder.DocPath, folder.Path(".parsetta-Letter01"));
    const TProgramResult cli =
        RunProgram({Trd2Html, "-q", "--font-size", "-t", folder.TemplatePath, "-o", folder.OutPath,
                    folder.Path(".parsetta-Letter01")});
    EXPECT_EQ(cli.ExitCode, 0) << cli.StandardError;
    EXPECT_EQ(ReadFileBytes(folder.Path(".parsetta-Letter01")), folder.Document());
    EXPECT_EQ(ReadFileBytes(folder.OutPath), folder.ExpectedOutput(true));
}

} // namespace
