#include "ExampleTemplate.h"

#include <filesystem>

#include "PathBytes.h"

std::string ExampleTemplateDir(const std::string& programDir) {
    if (programDir.empty()) {
        return {};
    }
    // Relative to the program, so that a package installed under any prefix finds its own.
    const std::filesystem::path dir =
        (std::filesystem::path(programDir) / PARSETTA_TEMPLATE_DIR_FROM_PROGRAM).lexically_normal();
    if (!IsExistingFile((dir / "template.htm").string())) {
        return {};
    }
    std::string shown = dir.string();
    if (shown.back() != PathSeparator) {
        shown += PathSeparator;
    }
    return shown;
}
