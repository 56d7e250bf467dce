#include "FileLayer.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <random>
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

// Creates a new file under a fresh name from `prefix`, exclusively: it never opens an existing
// file or link. Unlike mkstemp's 0600 it asks for 0666, so the process's umask gives the new page
// the permissions of any other file the user creates.
int CreateExclusively(const std::string& prefix, std::string& path) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = prefix;
        for (int i = 0; i < 8; ++i) {
            path += letters[generator() % (sizeof letters - 1)];
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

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

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

TFileRead ReadWholeFile(const std::string& path, std::int64_t sizeLimit) {
    TFileRead result;
    // Not blocking: opening a named pipe would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return result;
    }
    TFdCloser closer(fd);
    // Only a regular file has a size to read; a folder, pipe or device cannot be converted.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return result;
    }
    result.Opened = true;
    if (info.st_size >= sizeLimit) {
        result.TooLarge = true;
        return result;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    result.Bytes.reserve(size);
    PreferHugePages(result.Bytes.data(), size);
    result.Bytes.resize(size);
    std::size_t done = 0;
    while (done < result.Bytes.size()) {
        const ssize_t n = ::read(fd, result.Bytes.data() + done, result.Bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result.Bytes.clear(); // a failed read counts as no bytes at all
            return result;
        }
        if (n == 0) {
            break; // the file shrank while we read it
        }
        done += static_cast<std::size_t>(n);
    }
    result.Bytes.resize(done);
    return result;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

TAtomicFile::TAtomicFile(std::string target) : Target(std::move(target)) {
    struct stat info {};
    const bool exists = ::stat(Target.c_str(), &info) == 0;
    if (Target.empty() || (exists && S_ISDIR(info.st_mode))) {
        return;
    }
    Fd = CreateExclusively(FolderOf(Target) + ".parsetta-", TempPath);
    if (Fd < 0) {
        TempPath.clear();
        return;
    }
    // A page that replaces an earlier one keeps that one's permissions.
    if (exists && S_ISREG(info.st_mode) && ::fchmod(Fd, info.st_mode & 07777) != 0) {
        Discard();
    }
}

TAtomicFile::~TAtomicFile() {
    Discard();
}

bool TAtomicFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(Fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool TAtomicFile::Commit() {
    const bool synced = ::fsync(Fd) == 0;
    const bool closed = ::close(Fd) == 0;
    Fd = -1;
    const bool stored = synced && closed;
    if (!stored || ::rename(TempPath.c_str(), Target.c_str()) != 0) {
        Discard();
        return false;
    }
    TempPath.clear();
    return true;
}

void TAtomicFile::Discard() {
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
    }
    if (!TempPath.empty()) {
        ::unlink(TempPath.c_str());
        TempPath.clear();
    }
}

} // namespace parsetta::files
