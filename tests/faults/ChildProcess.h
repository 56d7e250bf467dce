// Runs work in a child process under conditions that the test process must not take on
// itself: an unprivileged user (root writes through permission bits) and a file size limit
// (the closest thing to a full disk that needs no special file system).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

struct TChildLimits {
    // Run as the user "nobody" when the tests run as root. Either way the child then meets the
    // permission bits that an ordinary user meets.
    bool Unprivileged = false;
    // RLIMIT_FSIZE with SIGXFSZ ignored: a write past this size fails with EFBIG.
    std::optional<rlim_t> FileSizeLimit;
    // RLIMIT_NPROC: processes and threads of the child's user. Root is exempt from it, so it
    // only bites together with `Unprivileged`.
    std::optional<rlim_t> ProcessLimit;
    // RLIMIT_AS: bytes of address space, which a new thread's stack needs too.
    std::optional<rlim_t> AddressSpaceLimit;

    static TChildLimits AsNobody() {
        TChildLimits limits;
        limits.Unprivileged = true;
        return limits;
    }
    static TChildLimits WithRoomFor(rlim_t bytes) {
        TChildLimits limits;
        limits.FileSizeLimit = bytes;
        return limits;
    }
};

// Runs `job` in a forked child under `limits` and gives back the text it returned. Throws when
// the child could not take on the limits or died.
std::string RunInChild(const TChildLimits& limits, const std::function<std::string()>& job);

struct TProgramResult {
    int ExitCode = -1;
    std::string StandardError;
};

// A program started under `limits`, with its standard output going to `standardOutput` (a
// file that is created or truncated) and its standard error collected through a pipe.
class TRunningProgram {
public:
    TRunningProgram(const std::vector<std::string>& arguments, const TChildLimits& limits,
                    const std::string& standardOutput = "/dev/null");
    ~TRunningProgram();
    TRunningProgram(const TRunningProgram&) = delete;
    TRunningProgram& operator=(const TRunningProgram&) = delete;

    // True once the program has ended; does not wait.
    bool Finished();
    // Ends the program with SIGKILL at whatever it is doing, and waits for it to be gone.
    void Kill();
    // Waits for the program to end.
    TProgramResult Wait();

private:
    pid_t Pid = -1;
    int ErrorPipe = -1;
    std::optional<int> WaitStatus;
};

// Runs a program to its end (see `TRunningProgram`).
TProgramResult RunProgram(const std::vector<std::string>& arguments,
                          const TChildLimits& limits = {},
                          const std::string& standardOutput = "/dev/null");
