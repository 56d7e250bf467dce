/*
 * Forks children that put limits on themselves and then either run a callback or exec a program,
 * with text coming back to the parent through a pipe. The parent closes its own write end after
 * the fork, since its reads would otherwise never meet end of file. `RunInChild` and `Wait` drain
 * the pipe before they block in waitpid, because a child facing a full pipe cannot exit.
 * `Finished`, `Kill` and `Wait` share `WaitStatus`, as a child's status can be collected only
 * once.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t NobodyUser = 65534;
constexpr gid_t NobodyGroup = 65534;

// Called in the child only. Returns an error text, empty when the limits are in force.
std::string ApplyLimits(const TChildLimits& limits) {
    if (limits.FileSizeLimit) {
        // Without this the kernel kills the writer instead of failing the write.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{*limits.FileSizeLimit, *limits.FileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return "setrlimit failed";
        }
    }
    for (const auto& [resource, value] :
         {std::pair{RLIMIT_NPROC, limits.ProcessLimit}, {RLIMIT_AS, limits.AddressSpaceLimit}}) {
        const rlimit limit{value.value_or(RLIM_INFINITY), value.value_or(RLIM_INFINITY)};
        // An absent value skips the call, so the inherited limit stays; the RLIM_INFINITY above is
        // never applied.
        if (value && ::setrlimit(resource, &limit) != 0) {
            return "setrlimit failed";
        }
    }
    if (limits.Unprivileged && ::geteuid() == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyGroup) != 0 ||
            ::setuid(NobodyUser) != 0) {
            return "cannot become nobody";
        }
    }
    return {};
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        // A write may take only part of the bytes: 4 of 10 leaves 6 for the next round.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Close-on-exec keeps both ends out of an executed program. Nothing closes them automatically, so
// the users of the struct do it.
struct TPipe {
    int Read = -1;
    int Write = -1;
    TPipe() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        Read = fds[0];
        Write = fds[1];
    }
};

int ExitCodeOf(int status) {
    // WEXITSTATUS means something only after a normal exit. A program ended by `Kill` therefore
    // makes `Wait` throw, naming signal 9.
    if (!WIFEXITED(status)) {
        throw std::runtime_error("the child died by signal " + std::to_string(WTERMSIG(status)));
    }
    return WEXITSTATUS(status);
}

// Exit status of a child that could not take on its limits or start its program.
constexpr int SetupFailed = 125;

} // namespace

std::string RunInChild(const TChildLimits& limits, const std::function<std::string()>& job) {
    const TPipe pipe;
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        ::close(pipe.Read);
        const std::string error = ApplyLimits(limits);
        if (!error.empty()) {
            // The error takes the same pipe as a job's result; the exit status tells the parent
            // which one it has read. _exit skips the exit handlers and stdio buffers copied from
            // the parent, which exit would run and flush again here.
            WriteAll(pipe.Write, error);
            ::_exit(SetupFailed);
        }
        WriteAll(pipe.Write, job());
        ::_exit(0);
    }
    ::close(pipe.Write);
    std::string result = ReadAll(pipe.Read);
    ::close(pipe.Read);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (ExitCodeOf(status) != 0) {
        throw std::runtime_error("the child failed: " + result);
    }
    return result;
}

TRunningProgram::TRunningProgram(const std::vector<std::string>& arguments,
                                 const TChildLimits& limits, const std::string& standardOutput) {
    // The pointers borrow the strings of `arguments`. The first is also the path given to execv,
    // which does not search PATH.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const TPipe errors;
    Pid = ::fork();
    if (Pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (Pid == 0) {
        // Opened before the limits apply, so the file may be one that only the parent's user can
        // create.
        const int out = ::open(standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string error = ApplyLimits(limits);
        // The copies that dup2 makes lose the close-on-exec flag, so standard error still reaches
        // the pipe after execv.
        if (out < 0 || !error.empty() || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(errors.Write, STDERR_FILENO) < 0) {
            WriteAll(errors.Write, "cannot start the program: " + error);
            ::_exit(SetupFailed);
        }
        ::execv(argv[0], argv.data());
        WriteAll(errors.Write, std::string("exec failed: ") + std::strerror(errno));
        ::_exit(SetupFailed);
    }
    ::close(errors.Write);
    ErrorPipe = errors.Read;
}

TRunningProgram::~TRunningProgram() {
    // A test that failed before waiting must not leave its program running.
    if (Pid > 0) {
        Kill();
    }
    if (ErrorPipe >= 0) {
        ::close(ErrorPipe);
    }
}

bool TRunningProgram::Finished() {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the program runs, which leaves `WaitStatus` empty.
    if (!WaitStatus && ::waitpid(Pid, &status, WNOHANG) == Pid) {
        WaitStatus = status;
    }
    return WaitStatus.has_value();
}

void TRunningProgram::Kill() {
    // An uncollected child keeps its pid, so the signal cannot hit an unrelated process, even if
    // the program ends just before it is sent.
    if (!Finished()) {
        ::kill(Pid, SIGKILL);
        int status = 0;
        while (::waitpid(Pid, &status, 0) != Pid && errno == EINTR) {
        }
        WaitStatus = status;
    }
}

TProgramResult TRunningProgram::Wait() {
    TProgramResult result;
    result.StandardError = ReadAll(ErrorPipe);
    int status = 0;
    // Skipped when `Finished` or `Kill` has already collected the status.
    while (!WaitStatus) {
        if (::waitpid(Pid, &status, 0) == Pid) {
            WaitStatus = status;
        }
    }
    result.ExitCode = ExitCodeOf(*WaitStatus);
    return result;
}

TProgramResult RunProgram(const std::vector<std::string>& arguments, const TChildLimits& limits,
                          const std::string& standardOutput) {
    return TRunningProgram(arguments, limits, standardOutput).Wait();
}
