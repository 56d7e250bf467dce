// Converts one document of a batch with the converter of the thread that runs it, and says
// where its output goes: standard output, a device or pipe, a page of its own, or a group.
#pragma once

#include <parsetta/Files.h>

#include "CliOptions.h"
#include "DocumentResult.h"
#include "OutputPlan.h"

// The engine's job for `task`, with the template the options give.
parsetta::TFileJob FileJobFor(const TCliOptions& options, const TDocumentTask& task);

// True when the task writes a page file of its own that may be committed in a group with
// others: not standard output, not the single file or device named by -o, not a conflict.
bool GoesIntoGroup(const TCliOptions& options, const TDocumentTask& task);

// Runs the whole job for `task` at once, its page flushed and renamed on its own.
TDocumentResult ConvertDocument(const TCliOptions& options, const TDocumentTask& task);

TDocumentResult DocumentResultOf(const parsetta::TFileResult& result);
