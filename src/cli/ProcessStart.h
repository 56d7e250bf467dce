// What trd2html asks of the system it runs on, each system's own (posix/, windows/): its
// arguments as UTF-8, standard output that passes a page's bytes as they are, and a reader that
// went away reported as a failed write.
#pragma once

#include <string>
#include <vector>

// Readies the process and gives its arguments (the program's name first) in UTF-8.
std::vector<std::string> StartProcess(int argc, char** argv);

// Makes standard output pass bytes as they are, for a page written there (`-o -`). Until then it
// is text, as standard error always is: on Windows each line end of --help, --version and the
// messages becomes CR LF there, as the system's own programs write them.
void PassBytesThroughStandardOutput();

// Lets a batch hold as many files open as the system allows this process, where it has a
// lower limit that may be raised.
void RaiseOpenFileLimit();
