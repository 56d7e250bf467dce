// What the DOCUMENT|FOLDER arguments of a batch stand for: each DOCUMENT itself, and every
// document in each FOLDER's tree (`PlanBatch` says how the tree is walked).
#pragma once

#include <string>
#include <vector>

#include <parsetta/Batch.h>

namespace parsetta::batch {

struct TInputDocument {
    // The document as it is opened and named in messages ("archive/1370/a.trd").
    std::string Path;
    // Its folder below the FOLDER it was found in ("1370"), which an output folder mirrors;
    // empty for a DOCUMENT argument and for one right in its FOLDER.
    std::string Subfolder;
    // How many leading bytes of `Path` name the FOLDER it was found in, whose folders below are
    // entered only as folders, never through links (`TFileJob`); npos for a DOCUMENT.
    std::size_t TreeRoot = std::string::npos;
};

struct TDocumentList {
    std::vector<TInputDocument> Documents;
    std::vector<TFolderProblem> Problems;
};

TDocumentList FindDocuments(const std::vector<std::string>& arguments);

} // namespace parsetta::batch
