#include "TerminalText.h"

#include <unistd.h>

// A POSIX stream passes bytes as they are; a terminal reads UTF-8 in a UTF-8 locale.
void WriteText(std::FILE* stream, std::string_view utf8) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

TLineErasing LineErasingOnTerminals() {
    return TLineErasing::EscapeCode;
}
