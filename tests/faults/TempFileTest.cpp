// The job writes its output under a temporary name first. Files and links that already stand
// at such names (planted by another user of a shared folder, or left by a crash) are never
// written through, truncated, removed or taken over.
#include "StatusTexts.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/inotify.h>
#include <unistd.h>

#include "FaultFixture.h"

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
