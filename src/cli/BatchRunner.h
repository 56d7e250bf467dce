// Converts a batch of documents on several threads, each with its own converter.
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
// The pages of a batch are committed in groups (parsetta::TOutputGroup), one group per worker,
// so that a batch pays one flush per group instead of one per page; a thread of its own commits
// the full groups while the workers convert on. A document is reported when its group is
// committed. A single document is flushed and renamed on its own. Before
// anything is written, the temporary pages that killed runs left in the output folders are
// removed, and SIGINT, SIGTERM and SIGHUP remove this run's own. When fewer threads can be
// started than asked for, the batch goes on with those it has, the calling thread among them.
void RunBatch(const std::vector<TDocumentTask>& tasks, const TCliOptions& options,
              const TDocumentDone& onDone);
