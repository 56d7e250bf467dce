// What putting a page in place takes on every system: the target checked before a temporary
// file is made for it, its bytes counted as they are written, and its folder checked again
// before the page goes there. Each system makes, flushes, names and removes the temporary file
// its own way (posix/, windows/).
#include "FileLayer.h"

namespace parsetta::files {

TAtomicFile::TAtomicFile(std::string target, std::size_t treeRoot, TTemporaryKind kind,
                         const std::vector<const std::string*>& inputs, bool nameIsNew)
    : TargetPath(std::move(target)), Folder(TargetPath, treeRoot), TargetName(NameOf(TargetPath)) {
    if (TargetPath.empty()) {
        Fail("no output named", 0);
        return;
    }
    if (!Folder.IsOpen()) {
        // An input is refused for what it is, whatever else stands in the way.
        if (SameFileAsAny(TargetPath, inputs)) {
            Fail(TargetIsAnInput, 0);
            return;
        }
        // The folder's own failure, as creating a file in it would have given it.
        const TFailure& failure = Folder.Failure();
        Fail(failure.Step == FolderNowALink ? failure.Step : "cannot create a temporary file",
             failure.Error);
        return;
    }
    // A target named as a folder ("out/") is that folder, which a page never replaces.
    if (TargetName.empty()) {
        Fail("not a regular file", 0);
        return;
    }
    CreateTemporary(kind, inputs, nameIsNew);
}

TAtomicFile::~TAtomicFile() {
    Discard();
}

bool TAtomicFile::Fail(const char* step, int error) {
    LastFailure = {step, error};
    return false;
}

bool TAtomicFile::Write(std::string_view bytes) {
    if (const TFailure failure = WriteAll(Fd, bytes); failure.Step != nullptr) {
        return Fail(failure.Step, failure.Error);
    }
    Written += bytes.size();
    StartWriteBack(bytes.size());
    return true;
}

bool TAtomicFile::Publish() {
    // A folder of the tree swapped meanwhile gets nothing: neither the folder the name leads to
    // now, nor the one that was moved away.
    if (!Folder.StillInPlace()) {
        const TFailure& moved = Folder.Failure();
        const bool changed = moved.Step == FolderNowALink || moved.Step == FolderChanged;
        Fail(changed ? moved.Step : "cannot rename into place", moved.Error);
        Discard();
        return false;
    }
    return PutInPlace();
}

} // namespace parsetta::files
