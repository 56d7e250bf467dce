// The conversion job's file operations: reading whole files (ReadFile.cpp), replacing a file
// atomically (AtomicFile.cpp), writing into a device or a named pipe (DeviceOutput.cpp), and
// flushing to the disk (Flush.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace parsetta::files {

struct TFileRead {
    // False when the file cannot be opened for reading, or names a folder.
    bool Opened = false;
    // Why the system refused to open it (0 when it opened, or is not a regular file).
    int OpenError = 0;
    // True when the file holds `sizeLimit` bytes or more; nothing is read then.
    bool TooLarge = false;
    // The file's bytes; empty when the read itself failed.
    std::string_view Bytes() const { return {Buffer.get(), Size}; }

    // Room that is not filled before the read fills it: for a large document, filling it first
    // would touch every page of it twice.
    std::unique_ptr<char[]> Buffer;
    std::size_t Size = 0;
};

TFileRead ReadWholeFile(const std::string& path, std::int64_t sizeLimit);

// True when both paths name one existing file (through links too).
bool SameFile(const std::string& a, const std::string& b);

// The folder part of `path` with its final "/", or "" for a bare name.
std::string FolderOf(const std::string& path);

// Writes all of `bytes` to `fd`, however many writes it takes; false with `error` set when the
// system refused them.
bool WriteAll(int fd, std::string_view bytes, int& error);

// Which step of an output failed, and the system's error number (0 when the step itself is the
// whole story, as for an output that is not a regular file).
struct TFailure {
    const char* Step = nullptr;
    int Error = 0;
};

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
// process may give them. Destroying the object before `Publish` leaves any previous file at
// `target` as it was and removes the temporary file.
class TAtomicFile {
public:
    // Refuses (IsOpen false) a target that exists and is not a regular file or a link to one.
    explicit TAtomicFile(std::string target,
                         TTemporaryKind kind = TTemporaryKind::NamelessWherePossible);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    bool IsOpen() const { return Fd >= 0; }
    // Writes all of `bytes`; false when the file system refused them (a full disk).
    bool Write(std::string_view bytes);
    // Bytes written so far.
    std::uint64_t Size() const { return Written; }
    // The open temporary file, for flushing its whole file system at once.
    int Descriptor() const { return Fd; }
    dev_t Device() const { return DeviceId; }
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
    bool CreateNameless(const std::string& folder);
    bool CreateNamed(const std::string& folder);
    bool GiveName();
    void LockAndMark();
    // Tries fresh temporary names in `folder`, each registered for the signal handler first,
    // until `create` makes a file under `TempPath` (it fails with EEXIST while the name is
    // taken). Otherwise false, with the failure recorded as `step`.
    bool UnderFreshName(const std::string& folder, const char* step,
                        const std::function<bool()>& create);
    void Discard();

    std::string TargetPath;
    // Empty while the file is nameless.
    std::string TempPath;
    // The slot that lets a signal handler remove `TempPath`; -1 when none.
    int TempSlot = -1;
    int Fd = -1;
    dev_t DeviceId = 0;
    bool TargetExisted = false;
    // Carries the mark of our temporary pages.
    bool Marked = false;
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

    bool IsOpen() const { return Fd >= 0; }
    bool Write(std::string_view bytes);
    const TFailure& Failure() const { return LastFailure; }

private:
    int Fd = -1;
    TFailure LastFailure;
};

// True when `path` names an existing character device or named pipe (through links).
bool IsDeviceOrPipe(const std::string& path);

// Flushes every file of the file system that holds `fd` and reports any write error since `fd`
// was opened. False when it failed, or when this system cannot say (then flush file by file).
bool FlushFileSystemOf(int fd);

// Flushes the folder's entries (names created or renamed in it) to the disk. Gives 0, or the
// system's error number.
int FlushFolder(const std::string& folder);

} // namespace parsetta::files
