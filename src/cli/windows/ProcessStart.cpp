#include "ProcessStart.h"

#include "Utf8Arguments.h"

#include <fcntl.h>
#include <io.h>

std::vector<std::string> StartProcess(int argc, char** argv) {
    return Utf8Arguments(argc, argv);
}

// A page keeps its CR LF pairs and its bytes as they are.
void PassBytesThroughStandardOutput() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

// Windows sets no limit of open handles that a process could raise.
void RaiseOpenFileLimit() {}
