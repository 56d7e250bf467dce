// Converts one document of a batch with the converter of the thread that runs it.
#pragma once

#include "DocumentResult.h"
#include "Options.h"
#include "OutputPlan.h"

// Runs the whole job for `task` and says how it ended.
TDocumentResult ConvertDocument(const TCliOptions& options, const TDocumentTask& task);
