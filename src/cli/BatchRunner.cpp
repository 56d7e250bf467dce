#include "BatchRunner.h"

#include "DocumentJob.h"

#include <parsetta/Files.h>
#include <parsetta/Outcome.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/resource.h>
#include <system_error>
#include <thread>

namespace {

// Descriptors kept free of temporary pages for everything else the process opens.
constexpr rlim_t ReservedDescriptors = 64;

// Each worker's group holds one open temporary file per page: the groups together stay within
// the process's descriptors.
parsetta::TGroupLimits GroupLimitsFor(std::size_t workerCount) {
    parsetta::TGroupLimits limits;
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY) {
        const rlim_t spare = descriptors.rlim_cur > 2 * ReservedDescriptors
                                 ? descriptors.rlim_cur - ReservedDescriptors
                                 : descriptors.rlim_cur / 2;
        limits.Pages = std::clamp<std::size_t>(spare / workerCount, 1, limits.Pages);
    }
    return limits;
}

class TBatch {
public:
    TBatch(const std::vector<TDocumentTask>& tasks, const TCliOptions& options,
           const TDocumentDone& onDone, parsetta::TGroupLimits groupLimits)
        : Tasks(tasks), Options(options), OnDone(onDone), GroupLimits(groupLimits) {}

    // One worker: takes the next unclaimed document until none is left.
    void Work() {
        TWorkerGroup group(GroupLimits);
        for (std::size_t i = NextTask++; i < Tasks.size(); i = NextTask++) {
            if (Tasks.size() > 1 && GoesIntoGroup(Options, Tasks[i])) {
                AddToGroup(group, i);
            } else {
                Report(i, ConvertOne(Tasks[i]));
            }
        }
        CommitGroup(group);
    }

private:
    struct TWorkerGroup {
        explicit TWorkerGroup(parsetta::TGroupLimits limits) : Pages(limits) {
            TaskIndexes.reserve(limits.Pages);
        }
        parsetta::TOutputGroup Pages;
        // The tasks whose pages the group holds, in the order they were added.
        std::vector<std::size_t> TaskIndexes;
    };

    TDocumentResult ConvertOne(const TDocumentTask& task) {
        // The engine reports its own failures as statuses; this catches what happens around it
        // (memory running out while the paths are copied) so that the batch goes on.
        try {
            return ConvertDocument(Options, task);
        } catch (const std::exception&) {
            return {std::string(parsetta::StatusText(parsetta::TOutcome::Unexpected)), {}};
        }
    }

    void AddToGroup(TWorkerGroup& group, std::size_t taskIndex) {
        try {
            group.Pages.Add(FileJobFor(Options, Tasks[taskIndex]), Options.Convert);
        } catch (const std::exception&) {
            Report(taskIndex,
                   {std::string(parsetta::StatusText(parsetta::TOutcome::Unexpected)), {}});
            return;
        }
        group.TaskIndexes.push_back(taskIndex);
        if (group.Pages.Full()) {
            CommitGroup(group);
        }
    }

    void CommitGroup(TWorkerGroup& group) {
        if (group.Pages.Empty()) {
            return;
        }
        std::vector<TDocumentResult> results;
        try {
            for (const parsetta::TFileResult& result : group.Pages.Commit()) {
                results.push_back(DocumentResultOf(result));
            }
        } catch (const std::exception&) {
            // Memory ran out around the commit: every page is whole or absent, but which is
            // which cannot be told any more.
            results.assign(group.TaskIndexes.size(),
                           {std::string(parsetta::StatusText(parsetta::TOutcome::Unexpected)), {}});
        }
        for (std::size_t i = 0; i < results.size(); ++i) {
            Report(group.TaskIndexes[i], results[i]);
        }
        group.TaskIndexes.clear();
    }

    void Report(std::size_t taskIndex, const TDocumentResult& result) {
        std::lock_guard lock(ReportMutex);
        OnDone(Tasks[taskIndex], result.Status, result.Detail);
    }

    const std::vector<TDocumentTask>& Tasks;
    const TCliOptions& Options;
    const TDocumentDone& OnDone;
    const parsetta::TGroupLimits GroupLimits;
    std::atomic<std::size_t> NextTask{0};
    std::mutex ReportMutex;
};

// The folders that receive pages, each once.
std::set<std::string> OutputFolders(const std::vector<TDocumentTask>& tasks,
                                    const TCliOptions& options) {
    std::set<std::string> folders;
    for (const TDocumentTask& task : tasks) {
        // Only -o names a device or pipe (written into, not replaced).
        const bool intoDevice =
            !options.OutputFile.empty() && parsetta::IsDeviceOrPipe(task.OutFile);
        if (!task.OutFile.empty() && task.ConflictsWith.empty() && !intoDevice) {
            folders.insert(std::filesystem::path(task.OutFile).parent_path().string());
        }
    }
    return folders;
}

} // namespace

void RunBatch(const std::vector<TDocumentTask>& tasks, const TCliOptions& options,
              const TDocumentDone& onDone) {
    if (tasks.empty()) {
        return;
    }
    parsetta::RemoveTemporariesOnSignals();
    for (const std::string& folder : OutputFolders(tasks, options)) {
        parsetta::RemoveLeftoverTemporaries(folder);
    }

    const std::size_t workerCount = std::clamp<std::size_t>(options.Jobs, 1, tasks.size());
    TBatch batch(tasks, options, onDone, GroupLimitsFor(workerCount));
    // The calling thread is one of the workers, so the batch is done even when no other thread
    // can be started (a process or memory limit): it goes on with the workers it has.
    std::vector<std::jthread> helpers;
    try {
        helpers.reserve(workerCount - 1);
        for (std::size_t i = 1; i < workerCount; ++i) {
            helpers.emplace_back([&batch] { batch.Work(); });
        }
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    batch.Work();
}
