// Decides, before anything is converted, where each document's HTML goes.
#pragma once

#include <string>
#include <vector>

#include "CliOptions.h"
#include "DocumentTree.h"

// What a document's output is, decided once when the batch is planned (`PlanDocuments`).
enum class TOutputKind {
    // A page of a batch, flushed and put in place together with others.
    GroupPage,
    // A page flushed and renamed on its own: the only document's, or the file -o names.
    SinglePage,
    // An existing character device or named pipe that -o names, written into.
    Device,
    StandardOutput,
};

struct TDocumentTask {
    std::string Document;
    // Empty when the HTML goes to standard output.
    std::string OutFile;
    // The roots of the trees of `Document` and `OutFile` (parsetta::TFileJob).
    std::size_t DocumentTreeRoot = std::string::npos;
    std::size_t OutFileTreeRoot = std::string::npos;
    // The earlier document that already writes to `OutFile`; empty when there is none. Such a
    // document is not converted, so that one document's HTML never silently replaces another's.
    std::string ConflictsWith;
    TOutputKind Output = TOutputKind::SinglePage;
};

// One task per document, in the order given, named as the engine names outputs and then
// redirected by -o or -d (into the document's subfolder below DIR, so that -d mirrors a tree).
std::vector<TDocumentTask> PlanDocuments(const std::vector<TInputDocument>& documents,
                                         const TCliOptions& options);
