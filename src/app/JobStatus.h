// What the status line says after a conversion job.
#pragma once

#include <string>

#include <parsetta/Outcome.h>

// "Job done!" and the document's name for a job that succeeded; otherwise the job's own status,
// its lines trimmed and shown as lines.
std::string JobStatusText(parsetta::TOutcome outcome, const std::string& documentName);
