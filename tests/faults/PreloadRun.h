// Commands that run a program with chosen system calls failing: libfiu's fiu-run where libfiu
// reaches the call, the tests' own preload library (PreloadFaults.c) where it does not. Under
// AddressSanitizer its runtime goes first in LD_PRELOAD, as it must.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"

// Why faults cannot be injected here (a tool missing), or empty when they can.
std::string FaultInjectionUnavailable();

// `program` under fiu-run with libfiu's POSIX preload and the given control commands, such as
// "enable name=posix/io/sync/fsync,failinfo=5".
std::vector<std::string> UnderFiu(const std::vector<std::string>& commands,
                                  const std::vector<std::string>& program);

// `program` with the tests' preload library and its `rules` (PARSETTA_FAULTS); `log`, when not
// empty, gets a line for each step that flushes or puts a page in place (PARSETTA_FAULT_LOG).
std::vector<std::string> UnderPreload(const std::string& rules, const std::string& log,
                                      const std::vector<std::string>& program);

// The lines of a preload log that are exactly `line`; 0 when there is no log.
std::size_t CountLogLines(const std::string& log, std::string_view line);

// Waits until the preload's log holds `line`; false when the run ended first.
bool WaitForLogLine(TRunningProgram& run, const std::string& log, std::string_view line);
