// One document's job: the engine's job for a task, and the whole conversion of a task whose
// output is not committed in a group (standard output, a device or pipe, a page of its own).
#pragma once

#include <parsetta/Files.h>

#include "CliOptions.h"
#include "DocumentResult.h"
#include "OutputPlan.h"

// The engine's job for `task`, with the template the options give.
parsetta::TFileJob FileJobFor(const TCliOptions& options, const TDocumentTask& task);

// Runs the whole job for `task` at once, as its output kind says; a page is flushed and renamed
// on its own. A task in conflict is refused.
TDocumentResult ConvertDocument(const TCliOptions& options, const TDocumentTask& task);

TDocumentResult DocumentResultOf(const parsetta::TFileResult& result);
