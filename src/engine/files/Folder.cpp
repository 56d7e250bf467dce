// The folder a page is put in, held by its identity, on every system; each system opens the
// folders of a path its own way (posix/Folder.cpp, windows/Folder.cpp).
#include "FileLayer.h"

namespace parsetta::files {

std::string NameOf(const std::string& path) {
    return path.substr(FolderOf(path).size());
}

TFolder::TFolder(std::string path, std::size_t treeRoot)
    : Path(std::move(path)), TreeRoot(treeRoot) {
    Fd = OpenFolderOf(Path, TreeRoot, LastFailure);
    if (Fd != NoFile) {
        IdentityOf(Fd, Volume, Index);
    }
}

TFolder::~TFolder() {
    Release();
}

void TFolder::Release() {
    if (Fd != NoFile) {
        CloseFile(Fd);
        Fd = NoFile;
    }
}

bool TFolder::StillInPlace() {
    TFailure failure;
    const TNativeFile now = OpenFolderOf(Path, TreeRoot, failure);
    const bool inTree = TreeRoot < FolderOf(Path).size();
    if (now == NoFile) {
        LastFailure = !inTree                          ? failure
                      : failure.Step == FolderNowALink ? failure
                                                       : TFailure{FolderChanged, 0};
        return false;
    }
    TVolumeId volume{};
    TFileIndex index{};
    // A folder the user named is taken wherever its name leads now.
    if (inTree && !(IdentityOf(now, volume, index) && volume == Volume && index == Index)) {
        CloseFile(now);
        LastFailure = {FolderChanged, 0};
        return false;
    }
    Release();
    Fd = now;
    return true;
}

} // namespace parsetta::files
