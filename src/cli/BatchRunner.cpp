#include "BatchRunner.h"

#include "DocumentJob.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace {

class TBatch {
public:
    TBatch(const std::vector<TDocumentTask>& tasks, const TCliOptions& options,
           const TDocumentDone& onDone)
        : Tasks(tasks), Options(options), OnDone(onDone) {}

    // One worker: takes the next unclaimed document until none is left.
    void Work() {
        for (std::size_t i = NextTask++; i < Tasks.size(); i = NextTask++) {
            const TDocumentResult result = ConvertOne(Tasks[i]);
            std::lock_guard lock(ReportMutex);
            OnDone(Tasks[i], result);
        }
    }

private:
    TDocumentResult ConvertOne(const TDocumentTask& task) {
        // The engine reports its own failures as statuses; this catches what happens around it
        // (memory running out while the paths are copied) so that the batch goes on.
        try {
            return ConvertDocument(Options, task);
        } catch (const std::exception&) {
            return {{parsetta::TOutcome::Unexpected, false}, {}};
        }
    }

    const std::vector<TDocumentTask>& Tasks;
    const TCliOptions& Options;
    const TDocumentDone& OnDone;
    std::atomic<std::size_t> NextTask{0};
    std::mutex ReportMutex;
};

} // namespace

void RunBatch(const std::vector<TDocumentTask>& tasks, const TCliOptions& options,
              const TDocumentDone& onDone) {
    TBatch batch(tasks, options, onDone);
    const std::size_t workerCount = std::min<std::size_t>(options.Jobs, tasks.size());
    std::vector<std::jthread> workers;
    workers.reserve(workerCount);
    for (std::size_t i = 0; i < workerCount; ++i) {
        workers.emplace_back([&batch] { batch.Work(); });
    }
}
