#include "Win32CommandLine.h"

namespace {

// `argument` in quotes. Inside them a quote is written as \", and the backslashes just before
// a quote, or before the closing one, are doubled; all other backslashes stand for themselves.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            line.append(2 * backslashes + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        backslashes = 0;
        line += c;
    }
    line.append(2 * backslashes, L'\\');
    line += L'"';
}

} // namespace

std::wstring QuotedCommandLine(const std::wstring& program,
                               const std::vector<std::wstring>& arguments) {
    // The program's name ends at the next quote, whatever precedes it: no escapes there.
    std::wstring line = L'"' + program + L'"';
    for (const std::wstring& argument : arguments) {
        line += L' ';
        AppendQuoted(line, argument);
    }
    return line;
}
