// Paths as the system stores them: byte strings.
#pragma once

#include <string>

// The separator of this system's paths, used alike in the start-up directory and the path split.
inline constexpr char PathSeparator = '/';

// `text` without its leading and trailing bytes of value 32 or less.
std::string TrimmedBytes(const std::string& text);

// A path split at its last separator: `Dir` keeps the separator and is empty when there is
// none; `Name` is the rest, empty when the path ends with the separator.
struct TPathParts {
    std::string Dir;
    std::string Name;
};
TPathParts SplitPath(const std::string& path);

// True for a path that names its file from the root of the file system, whatever the
// working directory and whatever folder a box holds.
bool IsFullPath(const std::string& path);

// True for an existing regular file (or a link to one); false for anything else.
bool IsExistingFile(const std::string& path);
