// The conversion job's file operations: reading whole files (ReadFile.cpp), replacing a file
// atomically (AtomicFile.cpp), writing into a device or a named pipe (DeviceOutput.cpp),
// entering the folders of a tree (Folder.cpp), and flushing to the disk (Flush.cpp). One
// interface; what every system does alike lives once beside this header, and the build takes
// each system's own part from its folder (posix/, windows/), with the handles it holds
// (NativeFile.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <parsetta/Files.h>

#include "NativeFile.h"

namespace parsetta::files {

// Which step of an output failed, and the system's error number (0 when the step itself is the
// whole story, as for an output that is not a regular file).
struct TFailure {
    const char* Step = nullptr;
    int Error = 0;
};

// The step of a read that failed after its file was opened (an array, as `FolderNowALink` is).
inline constexpr char CannotRead[] = "cannot read";

// The folder part of `path` with its final "/", or "" for a bare name.
std::string FolderOf(const std::string& path);
// The part of `path` after its folder.
std::string NameOf(const std::string& path);

// Closes a file or folder that this layer opened.
void CloseFile(TNativeFile file);
// The identity of the open file `file`: the volume that holds it and its index there. False
// when the system cannot give it.
bool IdentityOf(TNativeFile file, TVolumeId& volume, TFileIndex& index);

// The folder part of `path`, opened for names to be looked up and created in it. The
// first `treeRoot` bytes of `path` name a folder given by the user, opened as it is named (links
// followed); each folder below it is entered on its own, and only when it is a folder, never
// through a link, so that a folder of a tree swapped for a link steers nothing. npos: the
// whole folder part was given. Gives the folder, or `NoFile` with `failure` set.
TNativeFile OpenFolderOf(const std::string& path, std::size_t treeRoot, TFailure& failure);

// The folder of a file that is read or written by name inside it (`OpenFolderOf`).
class TFolder {
public:
    TFolder(std::string path, std::size_t treeRoot);
    ~TFolder();
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    bool IsOpen() const { return Fd != NoFile; }
    TNativeFile Descriptor() const { return Fd; }
    // Closes the folder while nothing is done in it, so that a page waiting for its commit
    // holds one descriptor, not two; `StillInPlace` opens it again.
    void Release();
    // Opens the folder again by its path and gives true when that is still this folder, as it
    // must be before a page is put in place in it; otherwise false, with `Failure` saying what
    // is there now.
    bool StillInPlace();
    const TFailure& Failure() const { return LastFailure; }

private:
    std::string Path;
    std::size_t TreeRoot;
    TNativeFile Fd = NoFile;
    TVolumeId Volume{};
    TFileIndex Index{};
    TFailure LastFailure;
};

struct TFileRead {
    // False when the file cannot be opened for reading, names a folder, or its read failed.
    bool Opened = false;
    // Why it could not be opened ("cannot open") or read ("cannot read"), with the system's
    // error; no step when it opened, or is not a regular file (EISDIR alone for a folder).
    TFailure Failure;
    // True when the file holds `sizeLimit` bytes or more; nothing is read then.
    bool TooLarge = false;
    std::string_view Bytes() const { return {Buffer.get(), Size}; }

    // Room that is not filled before the read fills it: for a large document, filling it first
    // would touch every page of it twice.
    std::unique_ptr<char[]> Buffer;
    std::size_t Size = 0;
};

// Reads the file at `path`; `treeRoot` as for `OpenFolderOf`.
TFileRead ReadWholeFile(const std::string& path, std::int64_t sizeLimit,
                        std::size_t treeRoot = std::string::npos);

// True when both paths name one existing file (through links too).
bool SameFile(const std::string& a, const std::string& b);
// True when `path` names the same existing file as one of `files` (`SameFile`).
inline bool SameFileAsAny(const std::string& path, const std::vector<const std::string*>& files) {
    return std::any_of(files.begin(), files.end(),
                       [&path](const std::string* file) { return SameFile(path, *file); });
}

// The step of a page refused because its target is one of the job's inputs.
inline constexpr char TargetIsAnInput[] = "the target is an input";

// Writes all of `bytes` to `fd`, however many writes it takes; a failure ("cannot write") when
// the system refused them, none (no step) otherwise.
TFailure WriteAll(TNativeFile fd, std::string_view bytes);

// Where a temporary page's bytes wait. Named is the way of systems without nameless files;
// asking for it elsewhere lets that way be exercised too.
enum class TTemporaryKind { NamelessWherePossible, Named };

// A new file that replaces `target` only when it is complete. Until then the bytes go to a file
// of its own in the target's folder: nameless where the system allows (O_TMPFILE), otherwise
// created exclusively under a fresh ".parsetta-" name. Before it has a temporary name the file
// is locked (flock) for as long as this object holds it, which tells a cleaner that its writer
// still lives, and then marked as our temporary file until it is in place (`MarkTemporary`); a
// nameless file linked straight to its target never needs either. A file that will
// replace an earlier one takes that one's permission bits, and its owner and group where this
// process may give them. On Windows the temporary file has a fresh ".parsetta-" name and is
// deleted on close until it is renamed over the target (by handle), and it takes the earlier
// page's access rules (DACL). Destroying the object before `Publish` leaves any previous file at
// `target` as it was and removes the temporary file.
class TAtomicFile {
public:
    // Refuses (IsOpen false) a target that exists and is not a regular file or a link to one.
    // Before anything else it refuses (`TargetIsAnInput`) a target that is one of `inputs`
    // (`SameFileAsAny`), told where it can be from the target's own look-up in its folder.
    // `nameIsNew`: the target's name is known to be absent (`TMadeFolders`), so it is not looked
    // up where the system lets a new page be linked to its name without replacing anything.
    // Every step happens in the target's folder as it was opened (`treeRoot` as for
    // `OpenFolderOf`), which must still be in its place when the page is put there.
    explicit TAtomicFile(std::string target, std::size_t treeRoot = std::string::npos,
                         TTemporaryKind kind = TTemporaryKind::NamelessWherePossible,
                         const std::vector<const std::string*>& inputs = {},
                         bool nameIsNew = false);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    bool IsOpen() const { return Fd != NoFile; }
    // Writes all of `bytes`; false when the file system refused them (a full disk).
    bool Write(std::string_view bytes);
    // Bytes written so far.
    std::uint64_t Size() const { return Written; }
    // The open temporary file, for flushing its whole file system at once.
    TNativeFile Descriptor() const { return Fd; }
    TVolumeId Volume() const { return VolumeId; }
    const std::string& Target() const { return TargetPath; }

    // Flushes this file's bytes to the disk.
    bool Flush();
    // Puts the (flushed) file in place: linked to the target's name when there was none,
    // renamed over the target otherwise. The object then holds nothing.
    bool Publish();
    // Flush, then Publish: a page on its own.
    bool Commit() { return Flush() && Publish(); }

    // What went wrong in the last step that failed.
    const TFailure& Failure() const { return LastFailure; }

private:
    bool Fail(const char* step, int error);
    // Each system's own steps (posix/AtomicFile.cpp, windows/AtomicFile.cpp).
    // Makes the temporary file for a target whose folder is open and whose name is not empty,
    // or records why it cannot; refuses first a target that is one of `inputs`.
    void CreateTemporary(TTemporaryKind kind, const std::vector<const std::string*>& inputs,
                         bool nameIsNew);
    // Lets the file's latest `count` bytes start on their way to the disk, where that helps.
    void StartWriteBack(std::size_t count);
    // The flushed file put in place, its folder checked to be still in place.
    bool PutInPlace();
    // Removes the temporary file and closes it.
    void Discard();

    std::string TargetPath;
    TFolder Folder;
    // The target's name in `Folder`.
    std::string TargetName;
    // Empty while the file is nameless.
    std::string TempPath;
    TNativeFile Fd = NoFile;
    // What the system keeps of the temporary file besides its handle (NativeFile.h).
    TTemporaryTrace Trace;
    TVolumeId VolumeId{};
    bool TargetExisted = false;
    std::uint64_t Written = 0;
    TFailure LastFailure;
};

// An existing character device or named pipe, opened for writing. A pipe that no process reads
// is a failure at once, never a wait.
class TDeviceOutput {
public:
    explicit TDeviceOutput(const std::string& path);
    ~TDeviceOutput();
    TDeviceOutput(const TDeviceOutput&) = delete;
    TDeviceOutput& operator=(const TDeviceOutput&) = delete;

    bool IsOpen() const { return Fd != NoFile; }
    bool Write(std::string_view bytes);
    const TFailure& Failure() const { return LastFailure; }

private:
    TNativeFile Fd = NoFile;
    TFailure LastFailure;
};

// True when `path` names an existing character device or named pipe (through links).
bool IsDeviceOrPipe(const std::string& path);

// Flushes every file of the file system that holds `fd` and reports any write error since `fd`
// was opened. False when it failed, or when this system cannot say (then flush file by file).
bool FlushFileSystemOf(TNativeFile fd);

// True when the file system that holds `fd` keeps its files in memory only (tmpfs, ramfs), so
// that flushing it waits for no disk. False where this system cannot tell.
bool HeldInMemoryOnly(TNativeFile fd);

// Flushes the folder's entries (names created or renamed in it) to the disk. A failure
// ("cannot flush the folder") when that failed, none (no step) otherwise.
TFailure FlushFolder(const std::string& folder);

} // namespace parsetta::files
