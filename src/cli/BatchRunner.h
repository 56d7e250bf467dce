// Converts a batch of documents on several threads, each with its own converter.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "DocumentResult.h"
#include "Options.h"
#include "OutputPlan.h"

// Told about each document as soon as it is finished, one call at a time, in the order the
// documents finish.
using TDocumentDone = std::function<void(const TDocumentTask& task, const TDocumentResult& result)>;

// Converts every task, with at most `options.Jobs` documents at once, and returns when all are
// finished. Each document's output depends on nothing but that document and the options.
void RunBatch(const std::vector<TDocumentTask>& tasks, const TCliOptions& options,
              const TDocumentDone& onDone);
