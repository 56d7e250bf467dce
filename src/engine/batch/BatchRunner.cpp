#include <parsetta/Batch.h>

#include "DocumentJob.h"
#include "FileJob.h"
#include "SystemLimits.h"

#include <parsetta/Files.h>
#include <parsetta/Utf8Path.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace parsetta {
namespace {

using batch::ConvertDocument;
using batch::DocumentResultOf;
using batch::FileJobFor;

// The result of a document whose job threw.
TDocumentResult UnexpectedResult() {
    return {{TOutcome::Unexpected, false}, true, {}};
}

// The address space a worker needs beside its stack for a usual document: the document's bytes,
// the decoder's room and the page's pieces.
constexpr std::size_t WorkerMemory = std::size_t{4} << 20;

// As many workers as were asked for, or fewer where the address space would not hold them all
// (the calling thread is one and needs no new stack; the committer needs one): a worker that
// starts and then finds no memory fails its documents, where fewer workers convert them all.
std::size_t WorkersWithinAddressSpace(std::size_t wanted) {
    const std::optional<std::size_t> spare = files::SpareAddressSpace();
    if (!spare) {
        return wanted;
    }
    const std::size_t forWorkers = *spare > ThreadStackSize ? *spare - ThreadStackSize : 0;
    return std::clamp<std::size_t>(
        (forWorkers + ThreadStackSize) / (ThreadStackSize + WorkerMemory), 1, wanted);
}

// Descriptors kept free of temporary pages for everything else the process opens.
constexpr std::size_t ReservedDescriptors = 64;

// The descriptors left for the workers' inputs and temporary pages; none when there is no limit.
std::optional<std::size_t> SpareDescriptors() {
    const std::optional<std::size_t> limit = files::OpenFileLimit();
    if (!limit) {
        return std::nullopt;
    }
    return *limit > 2 * ReservedDescriptors ? *limit - ReservedDescriptors : *limit / 2;
}

// Groups open at once: a worker's filling group, and up to one group per worker waiting for or
// in its commit.
std::size_t GroupsOpen(std::size_t workerCount) {
    return 2 * workerCount + 1;
}

// As many workers as were asked for, or fewer where the descriptors would not last: each
// worker reads one input at a time, and at least one page of each open group is held.
std::size_t WorkersWithinDescriptors(std::size_t wanted) {
    const std::optional<std::size_t> spare = SpareDescriptors();
    if (!spare) {
        return wanted;
    }
    std::size_t workers = wanted;
    while (workers > 1 && workers + GroupsOpen(workers) > *spare) {
        --workers;
    }
    return workers;
}

// Each group holds one open temporary file per page: the open groups and the workers' inputs
// stay together within the process's descriptors.
TGroupLimits GroupLimitsFor(std::size_t workerCount) {
    TGroupLimits limits;
    if (const std::optional<std::size_t> spare = SpareDescriptors()) {
        const std::size_t forPages = *spare > workerCount ? *spare - workerCount : 0;
        limits.Pages = std::clamp<std::size_t>(forPages / GroupsOpen(workerCount), 1, limits.Pages);
    }
    return limits;
}

// The pages of a group on a file system held in memory only (tmpfs, ramfs) that its worker
// commits itself: such a commit waits for no disk, and one committer for every worker was what
// the workers waited for (it put each page in place alone while they converted). A few pages
// still share one commit. On a disk the groups go to the committer at their limits: there each
// commit costs a flush, which no worker should wait for.
constexpr std::size_t InMemoryGroupPages = 8;

// The pages of one worker's group and the tasks they belong to, in the order they were added.
struct TWorkerGroup {
    explicit TWorkerGroup(TGroupLimits limits) : Pages(limits) {
        TaskIndexes.reserve(limits.Pages);
    }
    TOutputGroup Pages;
    std::vector<std::size_t> TaskIndexes;
};

class TBatch {
public:
    TBatch(const std::vector<TDocumentTask>& tasks, const TBatchOptions& options,
           const TDocumentDone& onDone, TGroupLimits groupLimits, std::size_t workerCount)
        : Tasks(tasks), Options(options), OnDone(onDone), GroupLimits(groupLimits),
          MaxWaitingGroups(workerCount) {}

    // One worker: takes the next unclaimed document until none is left.
    void Work() {
        auto group = std::make_unique<TWorkerGroup>(GroupLimits);
        for (std::size_t i = NextTask++; i < Tasks.size() && !Stopped(); i = NextTask++) {
            if (Tasks[i].Output == TOutputKind::GroupPage) {
                AddToGroup(group, i);
            } else {
                Report(i, ConvertOne(Tasks[i]));
            }
        }
        HandOver(std::move(group));
    }

    // The committer: commits the groups that workers hand over, until `Close` and none is left.
    // The workers go on converting while a group is flushed to the disk.
    void Commit() {
        for (;;) {
            std::unique_ptr<TWorkerGroup> group;
            {
                std::unique_lock lock(QueueMutex);
                QueueChanged.wait(lock, [this] { return !Waiting.empty() || Closed; });
                if (Waiting.empty()) {
                    return;
                }
                group = std::move(Waiting.front());
                Waiting.pop_front();
            }
            QueueChanged.notify_all();
            CommitGroup(*group);
        }
    }

    // Groups handed over from now on are committed by the committer thread.
    void StartCommitter() { HasCommitter = true; }

    // No group comes any more: the committer ends once it has committed the waiting ones.
    void Close() {
        {
            std::lock_guard lock(QueueMutex);
            Closed = true;
        }
        QueueChanged.notify_all();
    }

private:
    TDocumentResult ConvertOne(const TDocumentTask& task) {
        // The engine reports its own failures as statuses and lets nothing escape; the same rule
        // holds around it (memory running out while the paths are copied), so that the batch
        // goes on.
        try {
            return ConvertDocument(Options, task);
        } catch (...) {
            return UnexpectedResult();
        }
    }

    void AddToGroup(std::unique_ptr<TWorkerGroup>& group, std::size_t taskIndex) {
        try {
            TFileJob job = FileJobFor(Options, Tasks[taskIndex]);
            job.MadeFolders = &MadeFolders;
            group->Pages.Add(job, Options.Convert);
        } catch (...) {
            Report(taskIndex, UnexpectedResult());
            return;
        }
        group->TaskIndexes.push_back(taskIndex);
        if (group->TaskIndexes.size() >= InMemoryGroupPages && group->Pages.FlushCostsNothing()) {
            CommitGroup(*group);
            group = std::make_unique<TWorkerGroup>(GroupLimits);
        } else if (group->Pages.Full()) {
            HandOver(std::move(group));
            group = std::make_unique<TWorkerGroup>(GroupLimits);
        }
    }

    // Gives a group to the committer, waiting while as many groups wait as there are workers;
    // commits it here when there is no committer.
    void HandOver(std::unique_ptr<TWorkerGroup> group) {
        if (group->Pages.Empty()) {
            return;
        }
        if (!HasCommitter) {
            CommitGroup(*group);
            return;
        }
        {
            std::unique_lock lock(QueueMutex);
            QueueChanged.wait(lock, [this] { return Waiting.size() < MaxWaitingGroups; });
            Waiting.push_back(std::move(group));
        }
        QueueChanged.notify_all();
    }

    void CommitGroup(TWorkerGroup& group) {
        // A stopped batch puts no more pages in place: they are discarded with the group, and
        // their earlier outputs stay as they were.
        if (Stopped()) {
            group.TaskIndexes.clear();
            return;
        }
        std::vector<TDocumentResult> results;
        try {
            for (const TFileResult& result : group.Pages.Commit()) {
                results.push_back(DocumentResultOf(result));
            }
        } catch (...) {
            // Memory ran out around the commit: every page is whole or absent, but which is
            // which cannot be told any more.
            results.assign(group.TaskIndexes.size(), UnexpectedResult());
        }
        for (std::size_t i = 0; i < results.size(); ++i) {
            Report(group.TaskIndexes[i], results[i]);
        }
        group.TaskIndexes.clear();
    }

    void Report(std::size_t taskIndex, const TDocumentResult& result) {
        std::lock_guard lock(ReportMutex);
        OnDone(taskIndex, Tasks[taskIndex], result);
    }

    bool Stopped() const {
        return Options.Stop != nullptr && Options.Stop->load(std::memory_order_relaxed);
    }

    const std::vector<TDocumentTask>& Tasks;
    const TBatchOptions& Options;
    const TDocumentDone& OnDone;
    const TGroupLimits GroupLimits;
    const std::size_t MaxWaitingGroups;
    std::atomic<std::size_t> NextTask{0};
    files::TMadeFolders MadeFolders;
    std::mutex ReportMutex;
    bool HasCommitter = false;
    std::mutex QueueMutex;
    std::condition_variable QueueChanged;
    std::deque<std::unique_ptr<TWorkerGroup>> Waiting;
    bool Closed = false;
};

// The folders that receive pages, each once.
std::set<std::string> OutputFolders(const std::vector<TDocumentTask>& tasks) {
    std::set<std::string> folders;
    for (const TDocumentTask& task : tasks) {
        const bool page =
            task.Output == TOutputKind::GroupPage || task.Output == TOutputKind::SinglePage;
        if (page && task.ConflictsWith.empty()) {
            folders.insert(Utf8String(Utf8Path(task.OutFile).parent_path()));
        }
    }
    return folders;
}

// What the run reads: never removed by the clean-up, whatever it is named.
std::vector<std::string> InputFiles(const std::vector<TDocumentTask>& tasks,
                                    const TBatchOptions& options) {
    std::vector<std::string> inputs;
    inputs.reserve(tasks.size() + 1);
    for (const TDocumentTask& task : tasks) {
        inputs.push_back(task.Document);
    }
    if (!options.TemplateFile.empty()) {
        inputs.push_back(options.TemplateFile);
    }
    return inputs;
}

} // namespace

std::size_t BatchWorkers(std::size_t wanted) {
    return WorkersWithinAddressSpace(WorkersWithinDescriptors(std::max<std::size_t>(wanted, 1)));
}

void RunBatch(const std::vector<TDocumentTask>& tasks, const TBatchOptions& options,
              const TDocumentDone& onDone) {
    if (tasks.empty()) {
        return;
    }
    const std::vector<std::string> inputs = InputFiles(tasks, options);
    for (const std::string& folder : OutputFolders(tasks)) {
        RemoveLeftoverTemporaries(folder, inputs);
    }

    const std::size_t workerCount = BatchWorkers(std::min(options.Jobs, tasks.size()));
    TBatch batch(tasks, options, onDone, GroupLimitsFor(workerCount), workerCount);
    // Commits run beside the conversions, so that no worker waits for the disk; without that
    // thread the workers commit their groups themselves.
    std::jthread committer;
    try {
        committer = std::jthread([&batch] { batch.Commit(); });
        batch.StartCommitter();
    } catch (...) {
        // No thread (a process or memory limit): the workers commit.
    }
    // The calling thread is one of the workers, so the batch is done even when no other thread
    // can be started (a process or memory limit): it goes on with the workers it has.
    {
        std::vector<std::jthread> helpers;
        try {
            helpers.reserve(workerCount - 1);
            for (std::size_t i = 1; i < workerCount; ++i) {
                helpers.emplace_back([&batch] { batch.Work(); });
            }
        } catch (...) {
            // Whatever stops a thread from starting leaves the batch with those it has.
        }
        batch.Work();
    }
    batch.Close();
}

} // namespace parsetta
