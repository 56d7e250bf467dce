#include "PathBytes.h"

#include <filesystem>
#include <system_error>

#include <parsetta/Text.h>

std::string TrimmedBytes(const std::string& text) {
    return std::string(parsetta::TrimText(text));
}

TPathParts SplitPath(const std::string& path) {
    const std::size_t separator = path.rfind(PathSeparator);
    if (separator == std::string::npos) {
        return {{}, path};
    }
    return {path.substr(0, separator + 1), path.substr(separator + 1)};
}

bool IsFullPath(const std::string& path) {
    return !path.empty() && path.front() == PathSeparator;
}

bool IsExistingFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
