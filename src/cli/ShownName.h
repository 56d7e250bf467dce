// Names as trd2html prints them: a file name may hold any byte but "/" and NUL, and a name with
// a line break or a terminal control sequence must not split a message or drive the terminal.
#pragma once

#include <string>
#include <string_view>

// `name` with its control characters and backslashes escaped as `ls --quoting-style=escape`
// writes them: "\n", "\t" and the like for the usual ones, "\ooo" in octal for the others (ESC
// is "\033"), "\\" for a backslash. Every other byte, UTF-8 included, is kept.
std::string ShownName(std::string_view name);
