// Reading whole inputs, and telling whether two names lead to one file.
#include "FileLayer.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace parsetta::files {
namespace {

// Closes a descriptor on every way out of a function.
class TFdCloser {
public:
    explicit TFdCloser(int fd) : Fd(fd) {}
    ~TFdCloser() {
        if (Fd >= 0) {
            ::close(Fd);
        }
    }
    TFdCloser(const TFdCloser&) = delete;
    TFdCloser& operator=(const TFdCloser&) = delete;

private:
    int Fd;
};

// Fresh memory costs a page fault for each 4 KiB page at its first touch, and for a large
// document those faults take longer than the read itself (on a virtual machine, several times
// longer). Huge pages, where the system offers them, take one fault per 2 MiB instead. This is
// advice only: a refusal changes nothing but the speed.
void PreferHugePages(char* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (start + size) & ~(hugePage - 1);
    if (first < last) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)size;
#endif
}

} // namespace

TFileRead ReadWholeFile(const std::string& path, std::int64_t sizeLimit, std::size_t treeRoot) {
    TFileRead result;
    // Not blocking: opening a named pipe would otherwise wait for a writer for ever.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    int fd = -1;
    if (treeRoot >= FolderOf(path).size()) {
        fd = ::open(path.c_str(), flags);
    } else {
        const TFolder folder(path, treeRoot);
        if (!folder.IsOpen()) {
            result.Failure = folder.Failure();
            return result;
        }
        fd = ::openat(folder.Descriptor(), NameOf(path).c_str(), flags);
    }
    if (fd < 0) {
        result.Failure = {"cannot open", errno};
        return result;
    }
    TFdCloser closer(fd);
    // Only a regular file has a size to read; a folder, pipe or device cannot be converted. A
    // folder fails with the error that reading it gives, a reason without a step.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.Failure =
            S_ISDIR(info.st_mode) ? TFailure{nullptr, EISDIR} : TFailure{"not a regular file", 0};
        return result;
    }
    if (info.st_size >= sizeLimit) {
        result.Opened = true;
        result.TooLarge = true;
        return result;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    result.Buffer.reset(new char[size]);
    PreferHugePages(result.Buffer.get(), size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, result.Buffer.get() + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // Bytes the system could not give are no document: the file is as good as unopened.
            result.Failure = {CannotRead, errno};
            result.Buffer.reset();
            return result;
        }
        if (n == 0) {
            break; // the file shrank while we read it
        }
        done += static_cast<std::size_t>(n);
    }
    result.Opened = true;
    result.Size = done;
    return result;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace parsetta::files
