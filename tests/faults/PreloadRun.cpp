/*
 * Wraps a program's argument vector in the launchers that inject faults, and reads the log that
 * shows how far a run has come. The wrapping goes from the outside in: environment settings, then
 * the injector, then, under AddressSanitizer, a shell around the program itself. Nothing is
 * started here; the caller runs the returned vector and can pass the running program to the log
 * wait.
 */
#include "PreloadRun.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

const std::string FiuRun = FIU_RUN_PATH;
const std::string FiuPosixPreload = "/usr/lib/fiu/fiu_posix_preload.so";
const std::string OwnPreload = FAULT_PRELOAD_PATH;
// Empty unless the tests are built with AddressSanitizer.
const std::string AsanRuntime = ASAN_RUNTIME_PATH;
constexpr bool UnderAsan = PARSETTA_UNDER_ASAN;
// What LeakSanitizer is to pass over: libfiu's preload keeps its settings until the process ends.
const std::string FiuLeaks = FIU_LEAKS_PATH;

// Starts `program` with the ASan runtime put before whatever LD_PRELOAD holds by then.
std::vector<std::string> AsanFirst(const std::vector<std::string>& program) {
    if (!UnderAsan) {
        return program;
    }
    // The shell takes the runtime's path as $0 and the program with its arguments as "$@", so no
    // argument needs quoting. It expands LD_PRELOAD only once it runs, after the outer launcher
    // has set it, and exec then replaces the shell with the program.
    std::vector<std::string> command = {"/bin/sh", "-c",
                                        "LD_PRELOAD=\"$0 $LD_PRELOAD\" exec \"$@\"", AsanRuntime};
    command.insert(command.end(), program.begin(), program.end());
    return command;
}

} // namespace

std::string FaultInjectionUnavailable() {
    if (FiuRun.empty() || !std::filesystem::exists(FiuPosixPreload)) {
        return "libfiu is not installed (scripts/install-deps.sh installs fiu-utils)";
    }
    if (UnderAsan && !std::filesystem::exists(AsanRuntime)) {
        return "the AddressSanitizer runtime, which must come first in LD_PRELOAD, was not found";
    }
    return {};
}

std::vector<std::string> UnderFiu(const std::vector<std::string>& commands,
                                  const std::vector<std::string>& program) {
    std::vector<std::string> command;
    if (UnderAsan) {
        command = {"/usr/bin/env",
                   "LSAN_OPTIONS=suppressions=" + FiuLeaks + ":print_suppressions=0"};
    }
    // No control pipe: nothing changes the failure points while the program runs.
    command.insert(command.end(), {FiuRun, "-x", "-f", ""});
    // Each command gets its own flag: {"a", "b"} becomes -c a -c b, ahead of the program.
    for (const std::string& control : commands) {
        command.push_back("-c");
        command.push_back(control);
    }
    for (const std::string& argument : AsanFirst(program)) {
        command.push_back(argument);
    }
    return command;
}

std::vector<std::string> UnderPreload(const std::string& rules, const std::string& log,
                                      const std::vector<std::string>& program) {
    std::vector<std::string> command = {"/usr/bin/env", "LD_PRELOAD=" + OwnPreload,
                                        "PARSETTA_FAULTS=" + rules, "PARSETTA_FAULT_LOG=" + log};
    for (const std::string& argument : AsanFirst(program)) {
        command.push_back(argument);
    }
    return command;
}

std::size_t CountLogLines(const std::string& log, std::string_view line) {
    // A log that cannot be opened leaves the stream failed, so the loop never runs and the count
    // stays 0.
    std::ifstream file(log);
    std::size_t count = 0;
    for (std::string text; std::getline(file, text);) {
        count += text == line ? 1 : 0;
    }
    return count;
}

bool WaitForLogLine(TRunningProgram& run, const std::string& log, std::string_view line) {
    // Each round rereads the log from its start, so a line already there before the call also ends
    // the wait.
    while (CountLogLines(log, line) == 0) {
        if (run.Finished()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
