// The command line of a program started on Windows. A new process receives one text, which its
// C run-time (or CommandLineToArgvW) splits back into arguments by rules of its own: quotes
// group, and backslashes count only before a quote.
#pragma once

#include <string>
#include <vector>

// The command line that starts `program` with `arguments`: the program quoted, then each
// argument quoted and escaped so that CommandLineToArgvW and the C run-time's argv give it back
// exactly. `program` holds no quote (no Windows path does).
std::wstring QuotedCommandLine(const std::wstring& program,
                               const std::vector<std::wstring>& arguments);
