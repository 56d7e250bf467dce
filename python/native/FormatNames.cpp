/*
 * Filters the core's format table through an optional predicate, copying the accepted names into
 * strings.
 */
#include "FormatNames.h"

namespace parsetta::python {

std::vector<std::string> FormatNames(bool (*uses)(const TFormatInfo&)) {
    std::vector<std::string> names;
    for (const TFormatInfo& format : OutputFormats) {
        if (uses == nullptr || uses(format)) {
            names.emplace_back(format.Name);
        }
    }
    // Empty when `uses` rejects every format.
    return names;
}

} // namespace parsetta::python
