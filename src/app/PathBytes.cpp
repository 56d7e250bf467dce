/*
 * Trims and splits paths as plain bytes, converting them to filesystem paths only to ask whether
 * they are absolute or exist.
 */
#include "PathBytes.h"

#include <filesystem>
#include <system_error>

#include <parsetta/Text.h>
#include <parsetta/Utf8Path.h>

std::string TrimmedBytes(const std::string& text) {
    return std::string(parsetta::TrimText(text));
}

TPathParts SplitPath(const std::string& path) {
    const std::size_t separator = path.find_last_of(PathSeparators);
    if (separator == std::string::npos) {
        return {{}, path};
    }
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

bool IsFullPath(const std::string& path) {
    return parsetta::Utf8Path(path).is_absolute();
}

bool IsExistingFile(const std::string& path) {
    // With an error code passed in, a path that cannot be examined gives false instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_regular_file(parsetta::Utf8Path(path), error);
}
