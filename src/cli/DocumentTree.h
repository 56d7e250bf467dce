// What the DOCUMENT|FOLDER arguments of trd2html stand for: each DOCUMENT itself, and every
// document in each FOLDER's tree.
#pragma once

#include <string>
#include <vector>

struct TInputDocument {
    // The document as it is opened and named in messages ("archive/1370/a.trd").
    std::string Path;
    // Its folder below the FOLDER it was found in ("1370"), which -d mirrors; empty for a
    // DOCUMENT named on the command line and for one right in its FOLDER.
    std::string Subfolder;
    // How many leading bytes of `Path` name the FOLDER it was found in, whose folders below are
    // entered only as folders, never through links (parsetta::TFileJob); npos for a DOCUMENT.
    std::size_t TreeRoot = std::string::npos;
};

// A folder that gave no documents although it was meant to.
struct TFolderProblem {
    std::string Folder;
    // "cannot read the folder (Permission denied)", "no .trd documents in this folder".
    std::string What;
};

struct TDocumentList {
    std::vector<TInputDocument> Documents;
    std::vector<TFolderProblem> Problems;
};

// True when `argument` names a folder (or a link to one), which stands for its tree.
bool IsFolderArgument(const std::string& argument);

// The documents of `arguments`, in their order. An argument that is not a folder is a document
// as it is, whatever its name (opening it tells whether it is one). A folder gives the files of
// its tree whose names end in ".trd" in any letter case (regular files and links to them),
// sorted by the bytes of their names within each folder, a subfolder's documents in its place
// among its siblings. Links to folders inside a tree are not followed, so no tree loops, and a
// folder swapped for a link while the tree is walked is not entered (a problem); the folder
// named on the command line may itself be a link. A folder that cannot be read, and a
// FOLDER argument whose tree holds no document, are problems; the walk goes on past them.
TDocumentList FindDocuments(const std::vector<std::string>& arguments);
