#include "ExampleTemplate.h"

#include <filesystem>

#include "PathBytes.h"
#include <parsetta/Utf8Path.h>

std::string ExampleTemplateDir(const std::string& programDir) {
    if (programDir.empty()) {
        return {};
    }
    // Relative to the program, so that a package installed under any prefix finds its own.
    const std::filesystem::path dir =
        (parsetta::Utf8Path(programDir) / PARSETTA_TEMPLATE_DIR_FROM_PROGRAM).lexically_normal();
    if (!IsExistingFile(parsetta::Utf8String(dir / "template.htm"))) {
        return {};
    }
    std::string shown = parsetta::Utf8String(dir);
    if (shown.back() != PathSeparator) {
        shown += PathSeparator;
    }
    return shown;
}
