// What the status line says after a conversion job.
#pragma once

#include <QString>
#include <string_view>

// "Job done!" and the document's name for a job that succeeded; otherwise the job's own status,
// trimmed, its CR LF line ends shown as line breaks.
QString JobStatusText(std::string_view status, const QString& documentName);
