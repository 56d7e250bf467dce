/*
 * Only `Done` shows the document's name; any other outcome gets the library's wording.
 */
#include "JobStatus.h"

std::string JobStatusText(parsetta::TOutcome outcome, const std::string& documentName) {
    if (outcome == parsetta::TOutcome::Done) {
        return "Job done!\n" + documentName + " converted.";
    }
    return parsetta::StatusLine(outcome, "\n");
}
