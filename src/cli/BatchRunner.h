// Converts a batch of documents on several threads.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "CliOptions.h"
#include "DocumentResult.h"
#include "OutputPlan.h"

// Told about each document once its page is in place (or has failed), one call at a time.
using TDocumentDone = std::function<void(const TDocumentTask& task, const TDocumentResult& result)>;

// Converts every task, with at most `options.Jobs` documents at once, and returns when all are
// finished. Each document's output depends on nothing but that document and the options.
//
// Each task's output kind, decided when it was planned, says how it is written. Pages of the
// kind `GroupPage` are committed in groups (parsetta::TOutputGroup), one group per worker, so
// that a batch pays one flush per group instead of one per page; a thread of its own commits
// the full groups while the workers convert on, and a document is reported when its group is
// committed. Every other task is converted and reported on its own. Before anything is
// written, the temporary pages that killed runs left in the output folders are removed (never
// a document or the template of this run), and SIGINT, SIGTERM and SIGHUP remove this run's
// own. When fewer threads can be started than asked for, the batch goes on with those it has,
// the calling thread among them. Nothing thrown escapes: a document whose job throws is
// reported as "Unexpected error!", and the others go on.
void RunBatch(const std::vector<TDocumentTask>& tasks, const TCliOptions& options,
              const TDocumentDone& onDone);
