// The output formats by the names Python callers give them (`to="text"`).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <parsetta/Options.h>

namespace parsetta::python {

// The format called `name`, or nothing when there is none by that name.
std::optional<TOutputFormat> FormatNamed(std::string_view name);

// Every name, in the order of the table ("html" first: the default).
std::vector<std::string> FormatNames();

} // namespace parsetta::python
