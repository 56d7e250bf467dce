// The core's table of output formats as the Python half sees it: by name.
#pragma once

#include <string>
#include <vector>

#include <parsetta/Formats.h>

namespace parsetta::python {

// The names of the formats for which `uses` holds (of every format without it), in the order
// of the table ("html" first: the default).
std::vector<std::string> FormatNames(bool (*uses)(const TFormatInfo&) = nullptr);

} // namespace parsetta::python
