/*
 * Derives an output path from a document's path by replacing the file name's extension, or adding
 * one where there is none.
 */
#include <parsetta/OutputName.h>

#include <parsetta/Formats.h>

namespace parsetta {
namespace {

#ifdef _WIN32
constexpr std::string_view PathSeparators = "\\/";
#else
constexpr std::string_view PathSeparators = "/";
#endif

} // namespace

std::string OutputPathFor(std::string_view documentPath, TOutputFormat format) {
    const std::string_view extension = FormatInfo(format).Extension;
    // Only a dot in the file name itself starts its extension.
    const std::size_t nameStart = documentPath.find_last_of(PathSeparators) + 1;
    // For "a.b/doc" the dot is at 1 and the name starts at 4, so the path is kept whole.
    const std::size_t dot = documentPath.rfind('.');
    std::string path(documentPath.substr(
        0, dot == std::string_view::npos || dot < nameStart ? documentPath.size() : dot));
    path += '.';
    path += extension;
    return path;
}

} // namespace parsetta
