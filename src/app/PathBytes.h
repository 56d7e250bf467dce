// Paths as the system stores them: byte strings (UTF-8 on Windows).
#pragma once

#include <string>
#include <string_view>

// The separator of this system's paths, used alike in the start-up directory and the path
// split; on Windows "/" separates too, as everywhere in its file names.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
inline constexpr std::string_view PathSeparators = "\\/";
#else
inline constexpr char PathSeparator = '/';
inline constexpr std::string_view PathSeparators = "/";
#endif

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
// working directory and whatever folder a box holds (on Windows, from a drive or a share).
bool IsFullPath(const std::string& path);

// True for an existing regular file (or a link to one); false for anything else.
bool IsExistingFile(const std::string& path);
