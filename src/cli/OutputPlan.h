// Decides, before anything is converted, where each document's HTML goes.
#pragma once

#include <string>
#include <vector>

#include "CliOptions.h"
#include "DocumentTree.h"

struct TDocumentTask {
    std::string Document;
    // Empty when the HTML goes to standard output.
    std::string OutFile;
    // The earlier document that already writes to `OutFile`; empty when there is none. Such a
    // document is not converted, so that one document's HTML never silently replaces another's.
    std::string ConflictsWith;
};

// One task per document, in the order given, named as the engine names outputs and then
// redirected by -o or -d (into the document's subfolder below DIR, so that -d mirrors a tree).
std::vector<TDocumentTask> PlanDocuments(const std::vector<TInputDocument>& documents,
                                         const TCliOptions& options);
