/*
 * Success gets its own two-line text with the document's name; other outcomes take the library's
 * status line.
 */
#include "JobStatus.h"

QString JobStatusText(parsetta::TOutcome outcome, const QString& documentName) {
    if (outcome == parsetta::TOutcome::Done) {
        return QStringLiteral("Job done!\n") + documentName + QStringLiteral(" converted.");
    }
    return QString::fromStdString(parsetta::StatusLine(outcome, "\n"));
}
