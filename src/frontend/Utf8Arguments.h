// Windows: a program's arguments as UTF-8. The narrow `argv` is in the ANSI code page, which
// has no Persian letters ("????"), so they are taken from the wide command line instead.
#pragma once

#include <string>
#include <vector>

// The program's arguments, its name first; `argv` as it is when the system cannot split the
// wide command line.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
