// The folders of a tree walk (`FindDocuments`), each opened inside the one that listed it and
// only as a folder, never through a link: one swapped for a link since the listing is not
// entered.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "FileLayer.h"

namespace parsetta::files {

struct TFolderEntry {
    std::string Name;
    bool IsFolder = false;
};

class TWalkedFolder {
public:
    // The root of a walk, a folder named by the user: links followed.
    explicit TWalkedFolder(const std::string& path);
    // The subfolder `name` that `parent` listed.
    TWalkedFolder(const TWalkedFolder& parent, const std::string& name);
    ~TWalkedFolder();
    TWalkedFolder(const TWalkedFolder&) = delete;
    TWalkedFolder& operator=(const TWalkedFolder&) = delete;

    bool IsOpen() const { return Fd != NoFile; }
    // Why it could not be opened: `FolderNowALink`, or "cannot open" with the system's error.
    const TFailure& Failure() const { return LastFailure; }

    // Adds the subfolders (never a link to one) and the regular files (through links too) whose
    // names `keep` accepts, sorted by name. 0, or the system's error (what was listed until
    // then is kept).
    int List(const std::function<bool(std::string_view)>& keep, std::vector<TFolderEntry>& entries);

private:
    // The folder's path as the walk names it.
    std::string Path;
    TNativeFile Fd = NoFile;
    TFailure LastFailure;
};

} // namespace parsetta::files
