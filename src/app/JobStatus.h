// What the status line says after a conversion job.
#pragma once

#include <QString>

#include <parsetta/Outcome.h>

// "Job done!" and the document's name for a job that succeeded; otherwise the job's own status,
// its lines trimmed and shown as lines.
QString JobStatusText(parsetta::TOutcome outcome, const QString& documentName);
