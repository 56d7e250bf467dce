// The job writes its output to a temporary file first. Files and links that already stand at
// temporary names (planted by another user of a shared folder, or left by a crash) are never
// written through, truncated or taken over; a killed job leaves no temporary file.
// (LeftoverTest.cpp: what a run removes of those that killed runs left.)
#include "StatusTexts.h"
#include <csignal>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <parsetta/Files.h>

#include "FaultFixture.h"
#include "FileLayer.h"

namespace {

namespace fs = std::filesystem;

// Names that a temporary output is commonly given.
const std::vector<std::string> CommonTemporaryNames = {
    "doc.html.tmp", "doc.html~", ".doc.html.tmp", "doc.html.part", "doc.html.new", "doc.tmp",
};

struct TObservedJob {
    std::string Status;
    // Names created in the folder during the job, other than the output's own.
    std::set<std::string> Temporaries;
    // True when the output came into place by a rename, all at once.
    bool OutputRenamedIntoPlace = false;
};

// Runs the file job while watching the folder.
TObservedJob ConvertWatched(const TFaultFolder& folder) {
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watcher < 0 ||
        ::inotify_add_watch(watcher, folder.Folder().c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        throw std::runtime_error("inotify is not available");
    }
    TObservedJob job;
    job.Status = FolderConverter(folder).Convert(true);

    alignas(inotify_event) char buffer[64 * 1024];
    ssize_t length;
    while ((length = ::read(watcher, buffer, sizeof buffer)) > 0) {
        for (char* at = buffer; at < buffer + length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len > 0 ? event->name : "";
            if ((event->mask & IN_CREATE) && name != "doc.html") {
                job.Temporaries.insert(name);
            }
            if ((event->mask & IN_MOVED_TO) && name == "doc.html") {
                job.OutputRenamedIntoPlace = true;
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watcher);
    return job;
}

// The names to plant things at: those the job itself used, and the common ones.
std::set<std::string> TemporaryNames(const TFaultFolder& folder) {
    const TObservedJob observed = ConvertWatched(folder);
    EXPECT_EQ(observed.Status, Status::Done);
    EXPECT_TRUE(observed.OutputRenamedIntoPlace) << "the output was written in place";
    std::set<std::string> names = observed.Temporaries;
    names.insert(CommonTemporaryNames.begin(), CommonTemporaryNames.end());
    return names;
}

TEST(temporary_output, links_at_temporary_names_are_not_followed) {
    const TFaultFolder folder;
    const std::string expected = folder.ExpectedOutput(true);
    const std::set<std::string> names = TemporaryNames(folder);

    const TTempDir victims;
    const std::string victim = victims.Write("victim", "must stay as it is");
    bool toVictim = true;
    for (const std::string& name : names) {
        // Every other link leads to a file that must not come into being.
        fs::create_symlink(toVictim ? victim : victims.Path("created-" + name), folder.Path(name));
        toVictim = !toVictim;
    }

    EXPECT_EQ(FolderConverter(folder).Convert(true), Status::Done);
    EXPECT_EQ(ReadFileBytes(folder.OutPath), expected);
    EXPECT_FALSE(fs::is_symlink(folder.OutPath));
    EXPECT_EQ(ReadFileBytes(victim), "must stay as it is");
    EXPECT_EQ(victims.Names(), std::vector<std::string>{"victim"});
    for (const std::string& name : names) {
        EXPECT_TRUE(fs::is_symlink(folder.Path(name))) << name;
    }
}

TEST(temporary_output, files_at_temporary_names_are_not_reused) {
    const TFaultFolder folder;
    const std::string expected = folder.ExpectedOutput(true);
    const std::set<std::string> names = TemporaryNames(folder);
    for (const std::string& name : names) {
        folder.Write(name, "planted: " + name);
    }

    EXPECT_EQ(FolderConverter(folder).Convert(true), Status::Done);
    EXPECT_EQ(ReadFileBytes(folder.OutPath), expected);
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFileBytes(folder.Path(name)), "planted: " + name);
    }
    EXPECT_EQ(folder.Names().size(), 3 + names.size());
}

} // namespace

namespace {

// A killed trd2html leaves no temporary file: a new page is nameless until it is complete, and
// then linked straight to its name. (A page that replaces another gets a temporary name for the
// moment between its link and its rename; the kill trials and the clean-up of leftovers cover
// that moment.)
TEST(temporary_output, a_killed_job_leaves_no_temporary_file) {
    const TFaultFolder folder(30000);
    const std::string expected = folder.ExpectedOutput(true);
    for (const int delayMs : {0, 2, 5, 10, 20, 40, 80, 160}) {
        SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
        fs::remove(folder.OutPath);
        TRunningProgram job(
            {Trd2Html, "-q", "--font-size", "-t", folder.TemplatePath, folder.DocPath}, {});
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        job.Kill();
        if (fs::exists(folder.OutPath)) {
            EXPECT_EQ(ReadFileBytes(folder.OutPath), expected);
            EXPECT_EQ(folder.Names(),
                      (std::vector<std::string>{"doc.html", "doc.trd", "page.htm"}));
        } else {
            EXPECT_EQ(folder.Names(), (std::vector<std::string>{"doc.trd", "page.htm"}));
        }
    }
}

// Where pages cannot be nameless, their named temporary files are removed when SIGINT or
// SIGTERM ends the program, and the program still dies of that signal.
TEST(temporary_output, named_temporaries_are_removed_on_a_signal) {
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signalNumber));
        const TFaultFolder folder;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            parsetta::RemoveTemporariesOnSignals();
            parsetta::files::TAtomicFile page(folder.OutPath, std::string::npos,
                                              parsetta::files::TTemporaryKind::Named);
            const bool written = page.IsOpen() && page.Write("half a page");
            (void)!::write(ready[1], written ? "y" : "n", 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char answer = 0;
        ASSERT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(answer, 'y');
        // The temporary file is there, and its living writer's lock keeps it from a cleaner.
        EXPECT_EQ(folder.Names().size(), 4u);
        EXPECT_EQ(parsetta::RemoveLeftoverTemporaries(folder.Folder()), 0u);

        ::kill(child, signalNumber);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
        folder.ExpectUntouched();
    }
}

} // namespace
