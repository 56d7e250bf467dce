// What trd2html asks of the system it runs on, each system's own (posix/, windows/): its
// arguments as UTF-8, standard output that passes bytes as they are, a reader that went away
// reported as a failed write, and whether a stream is a terminal.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Readies the process and gives its arguments (the program's name first) in UTF-8.
std::vector<std::string> StartProcess(int argc, char** argv);

// True when `stream` is a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

// Lets a batch hold as many files open as the system allows this process, where it has a
// lower limit that may be raised.
void RaiseOpenFileLimit();
