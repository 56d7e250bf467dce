#include "TerminalText.h"

#include <parsetta/WideText.h>

#include <io.h>
#include <windows.h>

namespace {

// The console that `stream` writes to, or null for a file, a pipe or a device such as NUL
// (which _isatty takes for a terminal).
HANDLE ConsoleOf(std::FILE* stream) {
    const int descriptor = ::_fileno(stream);
    if (descriptor < 0) {
        return nullptr;
    }
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// `wide` with each line end CR LF, as the stream's text mode writes them into a file.
std::wstring WithCrLf(std::wstring_view wide) {
    std::wstring lines;
    lines.reserve(wide.size());
    for (const wchar_t unit : wide) {
        if (unit == L'\n') {
            lines += L'\r';
        }
        lines += unit;
    }
    return lines;
}

// Writes `text` to `console`; false when the console took none of it.
bool WriteToConsole(HANDLE console, std::wstring_view text) {
    const std::size_t size = text.size();
    while (!text.empty()) {
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written,
                             nullptr) ||
            written == 0) {
            break;
        }
        text.remove_prefix(written);
    }
    return text.size() < size;
}

} // namespace

void WriteText(std::FILE* stream, std::string_view utf8) {
    const HANDLE console = ConsoleOf(stream);
    const std::wstring wide = console != nullptr ? parsetta::WideText(utf8) : std::wstring();
    if (!wide.empty()) {
        // What the stream still holds goes first.
        std::fflush(stream);
        if (WriteToConsole(console, WithCrLf(wide))) {
            return;
        }
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool IsTerminal(std::FILE* stream) {
    return ConsoleOf(stream) != nullptr;
}

TLineErasing LineErasingOnTerminals() {
    return TLineErasing::Spaces;
}
