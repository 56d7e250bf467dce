// Text for a person to read (help, messages, progress), written where the front ends write it:
// a terminal, or a file or pipe that a script reads. Each system's own (posix/, windows/).
#pragma once

#include <cstdio>
#include <string_view>

// Writes `utf8`, whose lines end in "\n", to `stream`. A file or a pipe gets these bytes (on
// Windows each line end CR LF, by the stream's text mode). A Windows console shows bytes in its
// own code page, never as UTF-8, and changing that page would outlive the program: a console
// is given the text's characters instead, each line end CR LF; text that is not UTF-8 goes
// there as bytes.
void WriteText(std::FILE* stream, std::string_view utf8);

// True when `stream` is a terminal: on Windows a console, not NUL or another device.
bool IsTerminal(std::FILE* stream);

// How a line that is drawn over itself on a terminal is erased before other text takes its
// place.
enum class TLineErasing {
    // "\r\033[K": back to the start of the line, and the rest of it erased.
    EscapeCode,
    // "\r", spaces over what was drawn, "\r" again. A Windows console shows escape codes as text
    // unless it is switched to read them, and that switch would outlive the program.
    Spaces,
};

TLineErasing LineErasingOnTerminals();
