// The conversion job's file operations: reading whole files and replacing a file atomically.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace parsetta::files {

struct TFileRead {
    // False when the file cannot be opened for reading, or names a folder.
    bool Opened = false;
    // True when the file holds `sizeLimit` bytes or more; nothing is read then.
    bool TooLarge = false;
    // The file's bytes; empty when the read itself failed.
    std::string Bytes;
};

TFileRead ReadWholeFile(const std::string& path, std::int64_t sizeLimit);

// True when both paths name one existing file (through links too).
bool SameFile(const std::string& a, const std::string& b);

// A new file that replaces `target` only when `Commit` succeeds. Until then the bytes go to a
// temporary file of its own, created exclusively in the target's folder, so that a failed or
// interrupted job leaves any previous file at `target` exactly as it was.
class TAtomicFile {
public:
    explicit TAtomicFile(std::string target);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    bool IsOpen() const { return Fd >= 0; }
    // Writes all of `bytes`; false when the file system refused them (a full disk).
    bool Write(std::string_view bytes);
    // Flushes the bytes to the disk and renames the file over the target.
    bool Commit();

private:
    void Discard();

    std::string Target;
    std::string TempPath;
    int Fd = -1;
};

} // namespace parsetta::files
