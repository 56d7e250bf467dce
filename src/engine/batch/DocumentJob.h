// One document's job: the engine's job for a task, and the whole conversion of a task whose
// output is not committed in a group (standard output, a device or pipe, a page of its own).
#pragma once

#include <parsetta/Batch.h>
#include <parsetta/Files.h>

namespace parsetta::batch {

// The engine's job for `task`, with the template the options give.
TFileJob FileJobFor(const TBatchOptions& options, const TDocumentTask& task);

// Runs the whole job for `task` at once, as its output kind says; a page is flushed and renamed
// on its own. A task in conflict is not run.
TDocumentResult ConvertDocument(const TBatchOptions& options, const TDocumentTask& task);

TDocumentResult DocumentResultOf(const TFileResult& result);

} // namespace parsetta::batch
