// Converts one document of a batch with the converter of the thread that runs it.
#pragma once

#include <string>

#include "Options.h"
#include "OutputPlan.h"

// Runs the whole job for `task` and returns its status: "   DONE!" on success, otherwise the
// text that says what went wrong.
std::string ConvertDocument(const TCliOptions& options, const TDocumentTask& task);
