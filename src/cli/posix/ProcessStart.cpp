#include "ProcessStart.h"

#include <csignal>
#include <sys/resource.h>

std::vector<std::string> StartProcess(int argc, char** argv) {
    // A reader that went away is a failed write to report, not a reason to die unheard.
    std::signal(SIGPIPE, SIG_IGN);
    return std::vector<std::string>(argv, argv + argc);
}

// POSIX streams pass bytes as they are.
void PassBytesThroughStandardOutput() {}

// A batch holds many temporary pages open at once: it may use every descriptor the system lets
// it have, not just the soft limit's usual 1024. Where the limit cannot be raised, the batch
// keeps within it as it is.
void RaiseOpenFileLimit() {
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 &&
        descriptors.rlim_cur < descriptors.rlim_max) {
        descriptors.rlim_cur = descriptors.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &descriptors);
    }
}
