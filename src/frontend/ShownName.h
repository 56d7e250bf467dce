// Names as trd2html and the window print them: a file name may hold any byte but "/" and NUL,
// and a name with a line break or a terminal control sequence must not split a message or
// drive the terminal.
#pragma once

#include <string>
#include <string_view>

// `name` with its control characters and backslashes escaped as `ls --quoting-style=escape`
// writes them: "\n", "\t" and the like for the usual ones, "\ooo" in octal for the others (ESC
// is "\033"), "\\" for a backslash (on Windows, where it separates folders, it is kept). The C1 controls, which some terminals obey as ESC
// sequences, are escaped in octal too: a byte 0x80 to 0x9F outside a UTF-8 sequence ("\233"),
// and both bytes of U+0080 to U+009F written in UTF-8 ("\302\233"). Every other byte, the rest
// of UTF-8 included, is kept.
std::string ShownName(std::string_view name);
