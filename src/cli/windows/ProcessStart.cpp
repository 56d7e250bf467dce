#include "ProcessStart.h"

#include <parsetta/WideText.h>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

// The narrow `argv` is in the ANSI code page, which has no Persian letters ("????"): the
// arguments are taken from the wide command line instead.
std::vector<std::string> StartProcess(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv, argv + argc);
    }
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        arguments.push_back(parsetta::Utf8Text(wide[i]));
    }
    ::LocalFree(wide);
    return arguments;
}

// A page keeps its CR LF pairs and its bytes as they are.
void PassBytesThroughStandardOutput() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

// Windows sets no limit of open handles that a process could raise.
void RaiseOpenFileLimit() {}
